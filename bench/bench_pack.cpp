// Opening and reading a pack entry through FileStream, beside reading the same
// bytes from a plain file (what directory mode does). The pack holds 500
// entries and the entry read is the last one, so the linear table search is
// at its longest; the entry is read stored, LZSS- and Huffman-coded.
#include "resource/FileStream.h"
#include "resource/PackArchive.h"
#include "resource/PackWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace torivela;
using Bytes = std::vector<uint8_t>;

constexpr int EntryCount = 500;
constexpr size_t EntrySize = 16 * 1024;

// Sprite-like data: runs of a few values with some noise.
Bytes EntryData(int seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    Bytes data(EntrySize);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (i / 37) % 3 == 0 ? 0 : static_cast<uint8_t>(rng() % 8);
    return data;
}

struct Fixture {
    std::filesystem::path dir;
    Fixture() {
        dir = std::filesystem::temp_directory_path() /
              ("torivela-bench-pack-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Data.tpf");
        for (auto [name, choice] : {std::pair{"stored.tpf", PackMethodChoice::Stored},
                                    std::pair{"lzss.tpf", PackMethodChoice::Lzss},
                                    std::pair{"huffman.tpf", PackMethodChoice::LzssHuffman}}) {
            PackWriter writer;
            for (int i = 0; i < EntryCount; ++i)
                writer.Add("ENTRY" + std::to_string(i) + ".BMP", EntryData(i), choice);
            writer.Write(dir / name);
        }
        Bytes last = EntryData(EntryCount - 1);
        FileStream out;
        out.Open((dir / "Data.tpf" / "ENTRY499.BMP").string(), true);
        out.Write(last.data(), static_cast<uint32_t>(last.size()));
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

const Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

void ReadEntry(benchmark::State& state, const std::string& packName) {
    PackArchive pack((Files().dir / packName).string());
    Bytes buffer(EntrySize);
    for (auto _ : state) {
        FileStream stream;
        if (!stream.OpenInPack(pack, "ENTRY499.BMP") ||
            stream.Read(buffer.data(), stream.Size()) != EntrySize)
            state.SkipWithError("entry not read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EntrySize));
}

void BM_PackStored(benchmark::State& state) {
    ReadEntry(state, "stored.tpf");
}
void BM_PackLzss(benchmark::State& state) {
    ReadEntry(state, "lzss.tpf");
}
void BM_PackHuffman(benchmark::State& state) {
    ReadEntry(state, "huffman.tpf");
}
void BM_DirectoryFile(benchmark::State& state) {
    ReadEntry(state, "Data.tpf");
}

BENCHMARK(BM_PackStored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackLzss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackHuffman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectoryFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
