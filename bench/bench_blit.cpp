// Full-screen blit throughput of every hot blend mode and of keyed 2x sprite
// stretching, on every blit path the processor runs, measured beside memcpy,
// SDL2's software blitter and pixman in the same run; a table of Mpixel/s and
// ratios is printed at the end.
#include "blit/BlendMode.h"
#include "blit/BlitPath.h"
#include "display/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#if __has_include(<SDL.h>)
#include <SDL.h>
// Set only when the header is found. Without it the SDL benchmarks are not compiled, and
// PrintTable leaves out those peers.
#define HAVE_SDL 1
#endif
#if __has_include(<pixman.h>)
#include <pixman.h>
#define HAVE_PIXMAN 1
#endif

using namespace torivela;

namespace {

constexpr int W = 640, H = 480, FramePixels = W * H;
// Each stretch turns a 64 x 64 sprite into 128 x 128 pixels, so one run writes 1000 * 16384 =
// 16,384,000 pixels, about 53 frames' worth.
constexpr int SpriteSide = 64, Stretches = 1000, StretchPixels = Stretches * 128 * 128;

// The fixed seed makes the pictures the same in every run as long as they are filled in the same
// order.
std::mt19937 rng(7);

// Setting the lowest bit means the result is never 0, the value that keyed draws treat as
// transparent.
uint16_t Opaque() {
    return static_cast<uint16_t>(rng() | 1);
}

// Plain pictures: random non-zero pixels.
void FillOpaque(uint16_t* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        p[k] = Opaque();
}

// Sprite-like key pattern: discs of colour on transparent black, long runs.
void FillSpriteLike(uint16_t* p, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // One disc per 64 x 64 tile. On the row through its centre cx runs from -25 to 25, so
            // 51 opaque pixels are followed by 13 transparent ones.
            int cx = x % 64 - 32, cy = y % 64 - 32;
            p[y * w + x] = cx * cx + cy * cy < 26 * 26 ? Opaque() : 0;
        }
    }
}

// About half the pixels are transparent in no order, so runs are very short: the opposite of
// FillSpriteLike, and hard on code that handles whole runs at once.
void FillRandomKey(uint16_t* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        p[k] = (rng() & 1) ? Opaque() : 0;
}

// The pictures that all benchmarks share. The fills write straight on from Row(0), so they count
// on rows lying back to back with no gap.
struct Frames {
    Surface dest{W, H}, plain{W, H}, sprite{W, H, true}, random{W, H, true};
    Surface sprite64{SpriteSide, SpriteSide, true};
    Frames() {
        FillOpaque(dest.Row(0), FramePixels);
        FillOpaque(plain.Row(0), FramePixels);
        FillSpriteLike(sprite.Row(0), W, H);
        FillRandomKey(random.Row(0), FramePixels);
        FillSpriteLike(sprite64.Row(0), SpriteSide, SpriteSide);
    }
};

// Built on the first call and then kept. The sources stay unchanged, while dest holds whatever the
// last benchmark drew into it.
Frames& TheFrames() {
    static Frames frames;
    return frames;
}

// Items are pixels, so the library's items per second read as pixels per second.
void Count(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The yardstick for the table: one frame copied with no per-pixel work.
void BM_Memcpy(benchmark::State& state) {
    Frames& f = TheFrames();
    for (auto _ : state) {
        std::memcpy(f.dest.Row(0), f.plain.Row(0), FramePixels * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    Count(state, FramePixels);
}
// PrintTable looks results up by these names, so a renamed benchmark silently drops out of the
// table.
BENCHMARK(BM_Memcpy)->Name("memcpy");

// One of our draws: a full-screen blend, the full-screen alpha fill, or 1000
// keyed 2x sprite stretches; `items` pixels per run.
struct OursCase {
    const char* name;
    std::function<void(Frames&)> run;
    int64_t items;
};

// Sprite positions spread over the screen, fully inside it.
int32_t StretchX(int k) {
    // The left edge is at most 511, so the right edge ends at 639 at the latest. For k = 14, 518 %
    // 512 wraps round to 6.
    return (k * 37) % (W - 128);
}
// Wraps at 352: the lowest sprite starts at 351 and its last row is 478.
int32_t StretchY(int k) {
    return (k * 53) % (H - 128);
}

// Takes a pointer to a member instead of a surface, so the list of cases can be built before any
// Frames exists; the surface is picked when the case runs.
std::function<void(Frames&)> Blend(Surface Frames::*source, int32_t mode, int32_t alpha) {
    return [=](Frames& f) { (f.*source).Draw(f.dest, 0, 0, mode, alpha); };
}

// The names must match the "ours/" rows in PrintTable. The last argument of Blend goes to Draw as
// it is, whatever the mode makes of it.
const std::vector<OursCase>& OursCases() {
    static const std::vector<OursCase> cases = {
        {"copy", Blend(&Frames::plain, BlendMode::Copy, 256), FramePixels},
        {"keyed_sprite", Blend(&Frames::sprite, BlendMode::Copy, 256), FramePixels},
        {"keyed_random", Blend(&Frames::random, BlendMode::Copy, 256), FramePixels},
        {"alpha128", Blend(&Frames::plain, BlendMode::Alpha, 128), FramePixels},
        {"add", Blend(&Frames::plain, BlendMode::Add, 256), FramePixels},
        {"subtract", Blend(&Frames::plain, BlendMode::Subtract, 256), FramePixels},
        {"darken", Blend(&Frames::plain, BlendMode::Darken, 128), FramePixels},
        {"brighten", Blend(&Frames::plain, BlendMode::Brighten, 128), FramePixels},
        {"half", Blend(&Frames::plain, BlendMode::Half, 0), FramePixels},
        {"fill_alpha128",
         [](Frames& f) { f.dest.FillRect(0, 0, W, H, 0x1234, BlendMode::Alpha, 128); },
         FramePixels},
        {"tint", Blend(&Frames::plain, BlendMode::Tint, 0x8A52), FramePixels},
        {"stretch2x_keyed",
         [](Frames& f) {
             const Rect source{0, 0, SpriteSide, SpriteSide};
             for (int k = 0; k < Stretches; ++k) {
                 // The target is given by its edges, hence x + 128 and y + 128 and not a width and
                 // height. Clipping never comes into play because the positions keep the sprite on
                 // screen.
                 int32_t x = StretchX(k), y = StretchY(k);
                 f.sprite64.DrawStretched(f.dest, {x, y, x + 128, y + 128}, source, BlendMode::Copy,
                                          256);
             }
         },
         StretchPixels},
    };
    return cases;
}

// Runs a case on one blit path, then goes back to the one the game uses.
void Ours(benchmark::State& state, const OursCase& c, BlitPath path) {
    Frames& f = TheFrames();
    // The blit path is a setting that outlives this function, so it is remembered here and put
    // back after the loop. Both switches lie outside the timed part.
    const BlitPath previous = ActiveBlitPath();
    SetBlitPath(path);
    for (auto _ : state) {
        c.run(f);
        benchmark::ClobberMemory();
    }
    SetBlitPath(previous);
    Count(state, c.items);
}

// "ours/<case>" on the path the game chooses; "ours@<path>/<case>" on every
// other path this processor runs.
void RegisterOurs() {
    // Read before any benchmark runs, while the game's own choice is still active.
    const BlitPath chosen = ActiveBlitPath();
    for (const OursCase& c : OursCases()) {
        // Only the chosen path gets the plain "ours/" prefix, which makes it the one shown in the
        // comparison table. Other paths appear in the console output alone.
        benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Ours, c, chosen);
    }
    for (BlitPath path : AvailableBlitPaths()) {
        // Already registered above; without this it would be measured twice.
        if (path == chosen) continue;
        for (const OursCase& c : OursCases()) {
            benchmark::RegisterBenchmark(
                (std::string("ours@") + BlitPathName(path) + "/" + c.name).c_str(), Ours, c, path);
        }
    }
}

#ifdef HAVE_SDL
// An SDL copy of one of our surfaces in the same RGB565 format, so the blits need no pixel
// conversion. It owns the SDL surface and must not be copied, or that would be freed twice.
struct SdlSurface {
    SDL_Surface* s;
    SdlSurface(const Surface& from)
        : s(SDL_CreateRGBSurfaceWithFormat(0, from.Width(), from.Height(), 16,
                                           SDL_PIXELFORMAT_RGB565)) {
        // Copies row by row because SDL picks its own pitch, in bytes, which may be longer than
        // the row of pixels.
        for (int y = 0; y < from.Height(); ++y) {
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, from.Row(y),
                        from.Width() * sizeof(uint16_t));
        }
    }
    ~SdlSurface() { SDL_FreeSurface(s); }
};

enum class SdlKind { Copy, Key, Alpha };

// The source depends on the kind: the key test needs the picture with transparent pixels, the
// other two use the opaque one. All setup stays outside the loop.
void Sdl(benchmark::State& state, SdlKind kind) {
    Frames& f = TheFrames();
    SdlSurface dest(f.dest), source(kind == SdlKind::Key ? f.sprite : f.plain);
    // Makes pixel value 0 transparent, the same key our own sprites use.
    if (kind == SdlKind::Key) SDL_SetColorKey(source.s, SDL_TRUE, 0);
    if (kind == SdlKind::Alpha) {
        // RGB565 has no alpha channel, so the surface-wide alpha has to supply it, and it only
        // takes effect with blending switched on. 128 of 255 is about half.
        SDL_SetSurfaceBlendMode(source.s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(source.s, 128);
    }
    for (auto _ : state) {
        SDL_BlitSurface(source.s, nullptr, dest.s, nullptr);
        benchmark::ClobberMemory();
    }
    Count(state, FramePixels);
}
BENCHMARK_CAPTURE(Sdl, copy, SdlKind::Copy)->Name("sdl/copy");
BENCHMARK_CAPTURE(Sdl, key, SdlKind::Key)->Name("sdl/key");
BENCHMARK_CAPTURE(Sdl, alpha128, SdlKind::Alpha)->Name("sdl/alpha128");

// Draws the same 1000 sprites at the same places as "stretch2x_keyed", so the times compare
// directly.
void BM_SdlScaled(benchmark::State& state) {
    Frames& f = TheFrames();
    SdlSurface dest(f.dest), sprite(f.sprite64);
    SDL_SetColorKey(sprite.s, SDL_TRUE, 0);
    for (auto _ : state) {
        for (int k = 0; k < Stretches; ++k) {
            // Built anew for each sprite, since SDL writes the clipped rectangle back into it.
            // Unlike our Rect it holds width and height, not the far edges.
            SDL_Rect to{StretchX(k), StretchY(k), 128, 128};
            SDL_BlitScaled(sprite.s, nullptr, dest.s, &to);
        }
        benchmark::ClobberMemory();
    }
    Count(state, StretchPixels);
}
BENCHMARK(BM_SdlScaled)->Name("sdl/scaled_key");
#endif

#ifdef HAVE_PIXMAN
// Pixman does not copy the pixels, it points into bits. That is why bits is declared first: it is
// filled before the image is created and freed after the destructor has released the image.
struct PixmanImage {
    std::vector<uint16_t> bits;
    pixman_image_t* image;
    PixmanImage(const Surface& from)
        : bits(from.Row(0), from.Row(0) + static_cast<size_t>(from.Width()) * from.Height()),
          image(pixman_image_create_bits(PIXMAN_r5g6b5, from.Width(), from.Height(),
                                         reinterpret_cast<uint32_t*>(bits.data()),
                                         from.Width() * 2)) {}
    ~PixmanImage() { pixman_image_unref(image); }
};

// Composites one full frame with the given operator. With halfMask the source is weighted by a
// constant mask, which is the counterpart of our alpha128.
void Pixman(benchmark::State& state, pixman_op_t op, bool halfMask) {
    Frames& f = TheFrames();
    PixmanImage dest(f.dest), source(f.plain);
    // Channels have 16 bits, so 0x8000 of 0xFFFF is about half. Only the alpha part counts in a
    // mask.
    pixman_color_t half{0, 0, 0, 0x8000};
    pixman_image_t* mask = halfMask ? pixman_image_create_solid_fill(&half) : nullptr;
    for (auto _ : state) {
        pixman_image_composite32(op, source.image, mask, dest.image, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    Count(state, FramePixels);
}
BENCHMARK_CAPTURE(Pixman, src, PIXMAN_OP_SRC, false)->Name("pixman/src");
BENCHMARK_CAPTURE(Pixman, over_mask, PIXMAN_OP_OVER, true)->Name("pixman/over_mask");
BENCHMARK_CAPTURE(Pixman, add, PIXMAN_OP_ADD, false)->Name("pixman/add");

void BM_PixmanScaled(benchmark::State& state) {
    Frames& f = TheFrames();
    PixmanImage dest(f.dest), sprite(f.sprite64);
    pixman_transform_t half;
    // The transform maps target to source, so a factor of 0.5 doubles the size: target pixel 127
    // reads source pixel 63.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(sprite.image, &half);
    pixman_image_set_filter(sprite.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        for (int k = 0; k < Stretches; ++k) {
            // The operator copies every pixel, the zero ones too, so this peer does no key test,
            // while our stretch and SDL's do.
            pixman_image_composite32(PIXMAN_OP_SRC, sprite.image, nullptr, dest.image, 0, 0, 0, 0,
                                     StretchX(k), StretchY(k), 128, 128);
        }
        benchmark::ClobberMemory();
    }
    Count(state, StretchPixels);
}
BENCHMARK(BM_PixmanScaled)->Name("pixman/scale_nearest");
#endif

// Keeps each benchmark's time per iteration for the comparison table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // CPU time: the machine may be shared, and contention inflates wall
            // time. With repetitions the median stands for the benchmark.
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            // Other aggregates such as the mean are ignored. The run name has no aggregate suffix,
            // so the median is stored under the same key and replaces the single repetitions.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) {
                // The adjusted time is per iteration in the run's own unit; the division gives
                // seconds. For nanoseconds the multiplier is 1e9, so 45000 becomes 45
                // microseconds.
                seconds[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        // Passing the runs on keeps the normal console output.
        ConsoleReporter::ReportRuns(runs);
    }
};

// One line of the table: our benchmark, the pixels it draws per run, and up to two peers, null
// where there is none. The goal is only printed, not checked.
struct Row {
    const char* ours;
    int64_t pixels;
    const char* peers[2];
    const char* goal;
};

void PrintTable(const std::map<std::string, double>& t) {
    // False for a null name as well as for a benchmark that did not run, for instance because of a
    // filter. Every lookup with at() is guarded by it, since at() throws on a missing key.
    auto has = [&](const char* name) { return name && t.count(name); };
    // All rows are related to memcpy, so without its time there is no table.
    if (!has("memcpy")) return;
    const double memcpyTime = t.at("memcpy");
    const Row rows[] = {
        {"ours/copy", FramePixels, {"sdl/copy", "pixman/src"}, "time <= 1.1 x memcpy"},
        {"ours/keyed_sprite", FramePixels, {"sdl/key", nullptr}, "time <= 2 x memcpy"},
        {"ours/keyed_random", FramePixels, {"sdl/key", nullptr}, "time <= 2 x memcpy"},
        {"ours/alpha128",
         FramePixels,
         {"sdl/alpha128", "pixman/over_mask"},
         "time <= 1.6 x memcpy"},
        {"ours/add", FramePixels, {"pixman/add", nullptr}, "time <= 1.6 x memcpy"},
        {"ours/subtract", FramePixels, {nullptr, nullptr}, "time <= 1.6 x memcpy"},
        {"ours/darken", FramePixels, {nullptr, nullptr}, "time <= 1.6 x memcpy"},
        {"ours/brighten", FramePixels, {nullptr, nullptr}, "time <= 1.6 x memcpy"},
        {"ours/half", FramePixels, {nullptr, nullptr}, "time <= 10 x memcpy"},
        {"ours/fill_alpha128", FramePixels, {nullptr, nullptr}, "time <= 1.6 x memcpy"},
        {"ours/tint", FramePixels, {nullptr, nullptr}, "time <= 1.6 x memcpy"},
        {"ours/stretch2x_keyed",
         StretchPixels,
         {"sdl/scaled_key", "pixman/scale_nearest"},
         "time <= 2 x memcpy, >= 20 x SDL, >= pixman"},
    };
    std::printf("\n%-22s %10s %10s %12s  %-34s %s\n", "operation", "us/op", "Mpix/s", "x memcpy t",
                "speed-up over peers", "goal");
    for (const Row& r : rows) {
        if (!has(r.ours)) continue;
        const double s = t.at(r.ours);
        std::string peers;
        for (const char* peer : r.peers) {
            if (!has(peer)) continue;
            char text[64];
            // Peer time over our time: 300 us against 100 us prints 3.00x, and below 1 the peer is
            // faster.
            std::snprintf(text, sizeof text, "%s %.2fx  ", peer, t.at(peer) / s);
            peers += text;
        }
        // A frame in 100 us gives 307200 / 1e-4 / 1e6 = 3072 Mpix/s. The memcpy column scales the
        // time to one frame first: 1000 stretches in 5.33 ms, with memcpy at 100 us, come to 53.3
        // * 307200 / 16384000 = 1.0.
        std::printf("%-22s %10.1f %10.0f %12.2f  %-34s %s\n", r.ours, s * 1e6, r.pixels / s / 1e6,
                    s / memcpyTime * FramePixels / r.pixels, peers.c_str(), r.goal);
    }
    std::printf("\npeers: ");
    for (const char* peer :
         {"memcpy", "sdl/copy", "sdl/key", "sdl/alpha128", "sdl/scaled_key", "pixman/src",
          "pixman/over_mask", "pixman/add", "pixman/scale_nearest"}) {
        // These are times per run, so "sdl/scaled_key" and "pixman/scale_nearest" cover all 1000
        // stretches.
        if (has(peer)) std::printf("%s %.1f us  ", peer, t.at(peer) * 1e6);
    }
    std::printf("\n(\"x memcpy t\" compares time per frame's worth of pixels.)\n");
}

} // namespace

// Initialize takes the library's own flags out of argv first, so whatever is left is an error and
// ends with 1. RegisterOurs must come before the run, and the table after it, once the reporter
// has collected the times. Missed goals do not change the exit code.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterOurs();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
