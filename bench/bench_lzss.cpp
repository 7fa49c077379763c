// LZSS decoding throughput beside zlib's inflate on the same mixed data: text,
// a 16-bit picture and 16-bit sound; and the same data as an LZSS stream
// coded by the Huffman stage (pack method 2), also as its two stages one after
// the other and as the Huffman stage alone. The ratio counter is the coded size
// over the data's.
#include "resource/HuffmanDecoder.h"
#include "resource/LzssCodec.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using torivela::LzssDecode;
using torivela::LzssEncode;

Bytes MixedData() {
    Bytes data;
    std::mt19937 rng(1);
    // Text: dialogue-like English.
    static const char* words[] = {
        "the ",     "bomb ",     "bounces ",   "across ", "the ",  "field ", "and ", "she ",
        "laughs, ", "\"run!\" ", "opponents ", "gather ", "near ", "the ",   "old ", "tower. "};
    std::string text;
    while (text.size() < 200000)
        text += words[rng() % 16];
    data.insert(data.end(), text.begin(), text.end());
    // Picture: 320x240 RGB565 with gradients, flat shapes and a little noise.
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            uint16_t p = static_cast<uint16_t>(((y / 8) << 11) | ((x / 5) << 5) | (x * y / 600));
            if (((x / 40) + (y / 30)) % 3 == 0) p = 0;
            if (rng() % 16 == 0) p ^= 1;
            data.push_back(static_cast<uint8_t>(p));
            data.push_back(static_cast<uint8_t>(p >> 8));
        }
    }
    // Sound: 2 s of 22.05 kHz 16-bit tones with an envelope and noise.
    for (int i = 0; i < 44100; ++i) {
        double t = i / 22050.0;
        double v = std::sin(t * 440 * 6.283) * std::exp(-3 * std::fmod(t, 0.5)) * 8000 +
                   std::sin(t * 660 * 6.283) * 2000 + static_cast<int>(rng() % 64) - 32;
        auto s = static_cast<int16_t>(v);
        data.push_back(static_cast<uint8_t>(s));
        data.push_back(static_cast<uint8_t>(s >> 8));
    }
    return data;
}

const Bytes& Data() {
    static const Bytes data = MixedData();
    return data;
}

void BM_LzssDecode(benchmark::State& state) {
    const Bytes& data = Data();
    Bytes coded = LzssEncode(data);
    for (auto _ : state) {
        Bytes out = LzssDecode(coded, static_cast<uint32_t>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(coded.size()) / data.size();
}

// The same data as a method-2 entry: its LZSS stream through the Huffman stage.
void BM_LzssHuffmanDecode(benchmark::State& state) {
    const Bytes& data = Data();
    torivela::HuffmanPacked packed = torivela::LzssHuffmanEncode(data);
    for (auto _ : state) {
        Bytes out = torivela::LzssHuffmanDecode(packed.bytes, packed.symbolCount,
                                                static_cast<uint32_t>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(packed.bytes.size()) / data.size();
}

// Runs the Huffman stage over a packed entry, handing each block of symbols,
// as the LZSS stage takes them, to `take`.
template <class Take> void ForEachHuffmanBlock(const torivela::HuffmanPacked& packed, Take take) {
    torivela::HuffmanDecoder decoder(packed.bytes.data(),
                                     static_cast<uint32_t>(packed.bytes.size()),
                                     packed.symbolCount);
    for (auto block = decoder.NextBlock(); !block.empty(); block = decoder.NextBlock())
        take(block);
}

// The Huffman stage alone on the same entry: its symbols a block at a time, as
// the LZSS stage takes them, but not decoded further.
void BM_HuffmanStage(benchmark::State& state) {
    const Bytes& data = Data();
    torivela::HuffmanPacked packed = torivela::LzssHuffmanEncode(data);
    for (auto _ : state) {
        size_t symbols = 0;
        ForEachHuffmanBlock(packed, [&](const auto& block) {
            benchmark::DoNotOptimize(block.data());
            symbols += block.size();
        });
        benchmark::DoNotOptimize(symbols);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * packed.symbolCount));
}

// The two stages one after the other: every symbol of the Huffman stage into
// one buffer, then the LZSS stage over it.
void BM_LzssHuffmanTwoStage(benchmark::State& state) {
    const Bytes& data = Data();
    torivela::HuffmanPacked packed = torivela::LzssHuffmanEncode(data);
    for (auto _ : state) {
        Bytes stream;
        stream.reserve(packed.symbolCount);
        ForEachHuffmanBlock(packed, [&](const auto& block) {
            stream.insert(stream.end(), block.begin(), block.end());
        });
        Bytes out = LzssDecode(stream, static_cast<uint32_t>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// The same two decodes over two different entries in turn (the data, and the
// data backwards): repeating one entry lets the branch predictor learn much of
// its LZSS flag pattern, which two entries in turn mostly deny it.
void BM_LzssDecodeTwoEntries(benchmark::State& state) {
    const Bytes& data = Data();
    const Bytes backwards(data.rbegin(), data.rend());
    const Bytes coded[2] = {LzssEncode(data), LzssEncode(backwards)};
    int turn = 0;
    for (auto _ : state) {
        Bytes out = LzssDecode(coded[turn ^= 1], static_cast<uint32_t>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_LzssHuffmanDecodeTwoEntries(benchmark::State& state) {
    const Bytes& data = Data();
    const Bytes backwards(data.rbegin(), data.rend());
    const torivela::HuffmanPacked packed[2] = {torivela::LzssHuffmanEncode(data),
                                               torivela::LzssHuffmanEncode(backwards)};
    int turn = 0;
    for (auto _ : state) {
        const torivela::HuffmanPacked& entry = packed[turn ^= 1];
        Bytes out = torivela::LzssHuffmanDecode(entry.bytes, entry.symbolCount,
                                                static_cast<uint32_t>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& data = Data();
    uLongf codedSize = compressBound(data.size());
    Bytes coded(codedSize);
    compress2(coded.data(), &codedSize, data.data(), data.size(), 6);
    coded.resize(codedSize);
    for (auto _ : state) {
        Bytes out(data.size());
        uLongf outSize = out.size();
        uncompress(out.data(), &outSize, coded.data(), coded.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(coded.size()) / data.size();
}

BENCHMARK(BM_LzssDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssHuffmanDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssHuffmanTwoStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuffmanStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssDecodeTwoEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssHuffmanDecodeTwoEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
