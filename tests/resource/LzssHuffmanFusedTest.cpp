// Method-2 decoding (the Huffman stage's rounds read in place by the LZSS
// stage) against the two stages one after the other: every symbol through a
// bit-by-bit Huffman decoder, then the LZSS decoder over all of them. On every
// pack fixture (the pack fuzzer's corpus, the content packs when built), on
// random data and random trees, and on streams cut at every point or
// corrupted; each stream in a block of exactly its size, so that a read past
// it shows under ASan.
#include "resource/LzssCodec.h"
#include "resource/PackArchive.h"
#include "HuffmanReference.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace torivela {
namespace {

using Bytes = std::vector<uint8_t>;

// The two stages one after the other. Decoding stops once the output is full,
// and an LZSS item takes at most 3 stream bytes (a match and its flag byte's
// share) for each output byte, so later symbols cannot matter.
Bytes TwoStage(std::span<const uint8_t> stream, uint32_t symbolCount, uint32_t decodedLength) {
    const uint64_t needed = 3 * uint64_t{decodedLength} + 16;
    const auto symbols = static_cast<uint32_t>(std::min<uint64_t>(symbolCount, needed));
    return LzssDecode(test::ReferenceHuffman(stream).Decode(symbols), decodedLength);
}

// The fused decoder through both of its doors, on a copy of exactly the
// stream's size.
void ExpectFusedEqualsTwoStage(std::span<const uint8_t> stream, uint32_t symbolCount,
                               uint32_t decodedLength, const std::string& where) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[stream.size()]);
    std::copy(stream.begin(), stream.end(), exact.get());
    const std::span<const uint8_t> copy(exact.get(), stream.size());
    const Bytes expected = TwoStage(copy, symbolCount, decodedLength);
    ASSERT_EQ(LzssHuffmanDecode(copy, symbolCount, decodedLength), expected) << where;

    LzssHuffmanCodec codec;
    codec.BeginDecode(copy.data(), static_cast<uint32_t>(copy.size()), decodedLength);
    Block block = codec.DecodeHuffman(symbolCount);
    codec.Finish();
    ASSERT_EQ(Bytes(block.get(), block.get() + decodedLength), expected) << where;
}

// Every method-2 entry of the pack at `path` whose lengths the reader takes.
// Returns how many it checked.
int CheckPack(const std::filesystem::path& path) {
    const Bytes file = test::ReadFile(path);
    PackArchive pack(path.string());
    int checked = 0;
    for (size_t i = 0; i < pack.Entries().size(); ++i) {
        const PackEntry& entry = pack.Entries()[i];
        const auto stored = pack.StoredLength(i);
        if (entry.method != static_cast<uint8_t>(PackMethod::LzssHuffman) || !stored ||
            !CompressedLengthsPlausible(entry, *stored))
            continue;
        const std::span<const uint8_t> bytes(file.data() + entry.dataOffset, *stored);
        const std::string where = path.filename().string() + ": " + std::string(entry.Name());
        ExpectFusedEqualsTwoStage(bytes, entry.symbolCount, entry.decodedLength, where);
        Block block;
        EXPECT_EQ(pack.ReadEntryAt(i, block), entry.decodedLength) << where;
        EXPECT_EQ(Bytes(block.get(), block.get() + entry.decodedLength),
                  TwoStage(bytes, entry.symbolCount, entry.decodedLength))
            << where;
        ++checked;
    }
    return checked;
}

uint32_t Take16(std::span<const uint8_t>& bytes) {
    if (bytes.size() < 2) return 0;
    const uint32_t value = bytes[0] | bytes[1] << 8;
    bytes = bytes.subspan(2);
    return value;
}

// The pack fuzzer's corpus: its pack files (first byte 0 mod 4) and its
// method-2 streams (first byte 2 mod 4: symbol count, decoded length, stream).
TEST(LzssHuffmanFused, EqualsTheTwoStagesOnThePackCorpus) {
    test::ScratchDir dir;
    int packs = 0;
    int streams = 0;
    for (const auto& file : std::filesystem::directory_iterator(TORIVELA_PACK_CORPUS_DIR)) {
        const Bytes bytes = test::ReadFile(file.path());
        if (bytes.empty()) continue;
        std::span<const uint8_t> rest(bytes.data() + 1, bytes.size() - 1);
        if (bytes[0] % 4 == 0) {
            test::WriteFile(dir / "Corpus.tpf", Bytes(rest.begin(), rest.end()));
            CheckPack(dir / "Corpus.tpf");
            ++packs;
        } else if (bytes[0] % 4 == 2) {
            const uint32_t symbols = Take16(rest);
            const uint32_t decoded = Take16(rest);
            ExpectFusedEqualsTwoStage(rest, symbols, decoded, file.path().filename().string());
            ++streams;
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(packs, 0);
    EXPECT_GT(streams, 0);
}

TEST(LzssHuffmanFused, EqualsTheTwoStagesOnTheContentPacks) {
    const std::filesystem::path dir = TORIVELA_TEST_CONTENT_PACKS;
    if (!std::filesystem::exists(dir / "Data.tpf")) GTEST_SKIP() << "no content packs in " << dir;
    int checked = 0;
    for (const char* name : {"Data.tpf", "Script.tpf", "Bgm.tpf"})
        if (std::filesystem::exists(dir / name)) checked += CheckPack(dir / name);
    EXPECT_GT(checked, 0);
}

// Dialogue-like text, then a 16-bit picture and 16-bit sound.
Bytes MixedData(size_t textBytes, int pixels, int samples, uint32_t seed) {
    std::mt19937 rng(seed);
    static const char* words[] = {"the ", "bomb ", "bounces ", "across ", "field ", "and ",
                                  "she ", "laughs, ", "\"run!\" ", "tower. "};
    std::string text;
    while (text.size() < textBytes)
        text += words[rng() % 10];
    Bytes data(text.begin(), text.end());
    for (int i = 0; i < pixels; ++i) {
        const auto p = static_cast<uint16_t>((i / 40) << 5 | (i % 320) / 7 | (rng() % 16 == 0));
        data.push_back(static_cast<uint8_t>(p));
        data.push_back(static_cast<uint8_t>(p >> 8));
    }
    for (int i = 0; i < samples; ++i) {
        const auto s = static_cast<int16_t>(std::sin(i * 0.07) * 9000 + (rng() % 64));
        data.push_back(static_cast<uint8_t>(s));
        data.push_back(static_cast<uint8_t>(s >> 8));
    }
    return data;
}

TEST(LzssHuffmanFused, RoundTripsVariedData) {
    std::mt19937 rng(5);
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"mixed", MixedData(60000, 8000, 6000, 1)});
    Bytes noise(20000);
    for (auto& b : noise)
        b = static_cast<uint8_t>(rng());
    cases.push_back({"noise", noise});
    Bytes skewed(50000);
    for (auto& b : skewed)
        b = rng() % 100 < 97 ? 0 : static_cast<uint8_t>(rng());
    cases.push_back({"mostly zero", skewed});
    cases.push_back({"one byte", Bytes(30000, 7)});
    for (const auto& [name, data] : cases) {
        const HuffmanPacked packed = LzssHuffmanEncode(data);
        const auto length = static_cast<uint32_t>(data.size());
        EXPECT_EQ(LzssHuffmanDecode(packed.bytes, packed.symbolCount, length), data) << name;
        ExpectFusedEqualsTwoStage(packed.bytes, packed.symbolCount, length, name);
        // Asked for less and for more than the stream holds.
        ExpectFusedEqualsTwoStage(packed.bytes, packed.symbolCount, length / 3, name + ", less");
        ExpectFusedEqualsTwoStage(packed.bytes, packed.symbolCount + 5000, length + 40000,
                                  name + ", more");
    }
}

// Random trees (shallow, as deep as one look-up, deeper) coding random bytes,
// which the LZSS stage reads as whatever stream they make.
TEST(LzssHuffmanFused, EqualsTheTwoStagesOnRandomTrees) {
    std::mt19937 rng(21);
    for (int round = 0; round < 40; ++round) {
        const int maxDepth = round % 3 == 0 ? 9 : round % 3 == 1 ? 12 : 30;
        test::RandomTree tree(rng, maxDepth, 1 + static_cast<int>(rng() % 255),
                              static_cast<int>(rng() % 50), round % 4 != 0);
        test::BitWriter bits = tree.bits;
        const size_t count = 1000 + rng() % 30000;
        tree.Code(rng, count, 1 + static_cast<int>(rng() % 40), bits);
        const Bytes stream = bits.Bytes(rng() % 2 == 0);
        const auto symbols = static_cast<uint32_t>(count);
        for (uint32_t length : {symbols / 2, symbols * 3})
            ExpectFusedEqualsTwoStage(stream, symbols, length,
                                      "tree " + std::to_string(round) + ", length " +
                                          std::to_string(length));
        if (HasFatalFailure()) return;
    }
}

// A coded entry cut at every point (the rest reads as one bits) and with each
// of many bytes corrupted.
TEST(LzssHuffmanFused, CutOrCorruptedStreamsEqualTheTwoStages) {
    const Bytes data = MixedData(2500, 1000, 800, 2);
    const HuffmanPacked packed = LzssHuffmanEncode(data);
    const auto length = static_cast<uint32_t>(data.size());
    for (size_t cut = 0; cut <= packed.bytes.size(); ++cut) {
        ExpectFusedEqualsTwoStage(std::span(packed.bytes).first(cut), packed.symbolCount, length,
                                  "cut at " + std::to_string(cut));
        if (HasFatalFailure()) return;
    }
    std::mt19937 rng(3);
    for (int trial = 0; trial < 400; ++trial) {
        Bytes corrupt = packed.bytes;
        const size_t at = rng() % corrupt.size();
        corrupt[at] = static_cast<uint8_t>(corrupt[at] ^ (1 + rng() % 255));
        ExpectFusedEqualsTwoStage(corrupt, packed.symbolCount, length,
                                  "byte " + std::to_string(at) + " corrupted");
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace torivela
