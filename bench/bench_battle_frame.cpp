// One whole battle frame on a crowded stage: 30 characters throwing, with the
// bombs, explosions, sparks, smoke and damage numbers they make, updated and
// drawn into the 640 x 480 back buffer; beside it a plain copy of one back
// buffer (640 x 480 x 2 bytes) in the same run, the floor of any frame. The
// same frame with 10, 30, 100 and 300 characters shows how its cost grows.
#include "anim/AniFormat.h"
#include "anim/AnimCache.h"
#include "battle/BattleField.h"
#include "battle/BattleState.h"
#include "battle/Bomb.h"
#include "battle/Character.h"
#include "battle/Hud.h"
#include "core/Random.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "platform/headless/HeadlessPresenter.h"
#include "resource/PackArchive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace torivela;

namespace {

constexpr int W = 640, H = 480;

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Appends the low byte first, as BMP headers need: Put(out, 54, 4) adds 36 00 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit bottom-up BMP: a disc of colour on black (the transparent value).
std::vector<uint8_t> DiscBmp(int width, int height, uint8_t shade) {
    // BMP rows take a multiple of 4 bytes: a width of 33 needs 99 and gets 100, a width of 32
    // needs exactly 96.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; the same number is written below
    // as the offset of the pixels.
    Put(out, static_cast<uint32_t>(54 + stride * height), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<uint32_t>(width), 4);
    Put(out, static_cast<uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, static_cast<uint32_t>(stride * height), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pattern repeats every 32 pixels with cx and cy running from -16 to 15, so each
            // 32 x 32 animation cell holds one disc of its own.
            const int cx = (x % 32) - 16, cy = (y % 32) - 16;
            const uint8_t v = cx * cx + cy * cy < 14 * 14 ? shade : 0;
            out.insert(out.end(), {v, static_cast<uint8_t>(v / 2), static_cast<uint8_t>(255 - v)});
        }
        // Fills the row up to the stride; without it the following rows would be read shifted
        // whenever width * 3 is not a multiple of 4.
        out.resize(out.size() + static_cast<size_t>(stride - width * 3), 0);
    }
    return out;
}

// `sequences` sequences of `ticks` 32 x 32 cells each, anchored at the feet.
void WriteAnimation(const std::filesystem::path& dir, const std::string& name, int sequences,
                    int ticks) {
    // "Shadow.ani" gives "Shadow.bmp". The same name goes into the animation file, so the two must
    // stay equal for the picture to be found.
    const std::string image = name.substr(0, name.find('.')) + ".bmp";
    WriteBytes(dir / image, DiscBmp(32 * ticks, 32, 200));
    AniFile file;
    file.imageName = image;
    for (int t = 0; t < ticks; ++t)
        file.cells.push_back({32 * t, 0, 32, 32, 16, 28, 0});
    // All sequences show the same cells in the same order, so the choice of sequence does not
    // change how many cells there are to draw.
    for (int s = 0; s < sequences; ++s) {
        std::vector<AniFrame> frames;
        for (int t = 0; t < ticks; ++t)
            frames.push_back({static_cast<uint32_t>(t), 1});
        file.sequences.push_back(frames);
    }
    WriteBytes(dir / name, EncodeAni(file));
}

// Writes made-up assets to a temporary folder, fills the global services and populates the stage.
// Because services and battle are shared globals, only one stage may exist at a time.
class CrowdedStage {
public:
    explicit CrowdedStage(int characters) {
        // The process id keeps two runs at the same time from writing to, or deleting, each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("torivela_bench_battle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Data.tpf");
        const auto data = dir / "Data.tpf";
        WriteBytes(data / "batl_01.BMP", DiscBmp(640, 500, 90));
        for (int kind = 0; kind < Character::KindCount; ++kind)
            WriteAnimation(data, Character::AssetsOf(kind).animation, 20, 12);
        for (const char* name :
             {"Shadow.ani", "Smoke.ani", "Ripple.ani", "Bomb.ani", "Explosion.ani", "Spark.ani",
              "Number.ani", "Arrow.ani", "Icon.ani"})
            WriteAnimation(data, name, 1, 16);
        WriteBytes(data / "Font1.bmp", DiscBmp(128, 192, 250));

        // The pack, display and cache come before the first object, since an object's Init may
        // already load its sprite.
        services.packs[DataPack] = std::make_unique<PackArchive>(data.string());
        services.display = std::make_unique<Display>();
        services.display->Start(presenter, false, W, H, 16, true);
        services.objects = std::make_unique<ObjectManager>();
        services.animCache = std::make_unique<AnimCache>();
        // A fixed seed gives the starting positions the same random sequence in every run, which
        // keeps results comparable.
        SeedRandom(1);

        SpawnParams params;
        services.objects->Add(new BattleField, &params);
        for (int i = 0; i < characters; ++i) {
            // The first character has kind 0 and alone gets value 1. The others cycle through
            // kinds 1 to 14: i = 1 gives 2, i = 13 gives 14, i = 14 gives 1.
            params.kind = i == 0 ? 0 : i % 14 + 1;
            params.value = i == 0 ? 1 : 0;
            // Positions are in 1/256 pixel, so column 320 is stored as 81920.
            params.x = (DrawRandom() % W) * 256;
            params.y = (DrawRandom() % H) * 256;
            auto* c = static_cast<Character*>(services.objects->Add(new Character, &params));
            c->ResetToIdle();
        }
        services.objects->Add(new Hud, nullptr);
        services.objects->FlushPending();
    }
    ~CrowdedStage() {
        // The services go first: the display was started with the presenter, a member that is
        // destroyed only after this body, and the files are removed once nothing loaded from them
        // is in use here.
        services.Release();
        std::filesystem::remove_all(dir);
    }

    // Keeps everyone fighting: the fallen stand up again, and the player
    // throws whenever it is free.
    void Revive() {
        // Next takes no argument, so the list itself remembers the position; nothing in the loop
        // may start another walk over it.
        for (Character* c = battle.characters.First(); c; c = battle.characters.Next()) {
            if (c->state == Character::Dead) {
                c->hp = Character::FullHp;
                c->ResetToIdle();
            }
        }
        // There may be no player, hence the null check. Throwing only from Idle leaves a throw in
        // progress alone.
        Character* player = battle.player;
        if (player && player->state == Character::Idle)
            player->Throw((DrawRandom() % W) * 256, (DrawRandom() % H) * 256);
    }

    // One tick in a fixed order: objects move and pending ones are flushed before the draw list is
    // built, so the picture shows this tick's state. The clear must come before DrawAll, or it
    // would wipe the frame.
    void Frame() {
        ObjectManager& objects = *services.objects;
        Revive();
        objects.UpdateAll();
        objects.FlushPending();
        objects.BuildDrawList();
        objects.PurgeDead();
        services.display->Clear(0);
        objects.DrawAll();
    }

private:
    std::filesystem::path dir;
    HeadlessPresenter presenter;
};

// Shared body of both battle benchmarks. Building the stage and running 300 frames happen before
// the timed loop, so asset writing, loading and the quiet start are not measured.
void RunBattleFrames(benchmark::State& state, int characters) {
    CrowdedStage stage(characters);
    for (int i = 0; i < 300; ++i)
        stage.Frame(); // past the opening, into a full battle
    size_t objects = 0;
    for (auto _ : state) {
        stage.Frame();
        // Reset in each iteration, so the counter reports the objects of the last frame and not a
        // sum over all of them.
        objects = 0;
        for (int n = 0; n < LayerCount; ++n)
            objects += static_cast<size_t>(services.objects->LayerCount(n));
    }
    state.counters["objects"] = static_cast<double>(objects);
    // kIsRate divides by the elapsed seconds: 1000 frames in 0.5 s give 16e-3 * 1000 / 0.5 = 32
    // frames per 16 ms.
    state.counters["frames_per_16ms"] = benchmark::Counter(
        16e-3 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BattleFrame(benchmark::State& state) {
    RunBattleFrames(state, 30);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The same frame with more or fewer characters (and so bombs and effects).
void BM_BattleScaling(benchmark::State& state) {
    RunBattleFrames(state, static_cast<int>(state.range(0)));
}
// The run with 30 has the same load as BM_BattleFrame and ties the two results together.
BENCHMARK(BM_BattleScaling)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_BackBufferCopy(benchmark::State& state) {
    // Both vectors are written when constructed, so the first touch of their memory is not timed.
    std::vector<uint16_t> source(W * H, 0x1234), dest(W * H);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), source.size() * sizeof(uint16_t));
        // Nothing reads dest, so without these two calls the compiler could drop the copy.
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * W * H * 2);
}
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
