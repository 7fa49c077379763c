// LZSS and LZSS+Huffman codecs: stream format cases, round trips, and the fast
// decoder against a plain ring-window decoder.
#include "resource/LzssCodec.h"
#include "resource/HuffmanEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace torivela {
namespace {

using Bytes = std::vector<uint8_t>;

// The decoder as the format describes it, one byte at a time through the ring.
Bytes ReferenceDecode(const Bytes& in, uint32_t capacity) {
    Bytes out(capacity);
    uint8_t window[4096] = {};
    uint32_t r = 4078, flags = 0, pos = 0, o = 0;
    for (;;) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (pos >= in.size()) break;
            flags = in[pos++] | 0xFF00u;
        }
        if (flags & 1) {
            if (pos >= in.size()) break;
            uint8_t c = in[pos++];
            if (o < capacity) out[o++] = c;
            window[r] = c;
            r = (r + 1) & 4095;
        } else {
            if (pos + 1 >= in.size()) break;
            uint32_t p = in[pos] | ((in[pos + 1] & 0xF0u) << 4);
            uint32_t len = (in[pos + 1] & 15u) + 3;
            pos += 2;
            for (uint32_t k = 0; k < len; ++k) {
                uint8_t c = window[(p + k) & 4095];
                if (o < capacity) out[o++] = c;
                window[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

Bytes RandomBytes(size_t n, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng() % alphabet);
    return b;
}

Bytes TextBytes(size_t n) {
    static const char* words[] = {"the ",  "bomb ", "bounces ", "and ", "explodes ",
                                  "near ", "a ",    "crowd ",   "of ",  "opponents. "};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n)
        s += words[rng() % 10];
    s.resize(n);
    return {s.begin(), s.end()};
}

struct DecodeCase {
    const char* name;
    Bytes stream;
    uint32_t capacity;
    Bytes expected;
};

TEST(LzssDecode, StreamFormatCases) {
    const DecodeCase cases[] = {
        {"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"match into the zeroed window", {0x00, 0xEE, 0xF0}, 3, {0, 0, 0}},
        {"overlapping match repeats", {0x01, 0x61, 0xEE, 0xF2}, 6, Bytes(6, 0x61)},
        {"capacity cuts the output", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 9, 10}, 4, {1, 2, 3, 4}},
        {"short stream leaves zeros", {0x03, 7, 8}, 5, {7, 8, 0, 0, 0}},
        {"truncated match is dropped", {0x01, 9, 0xEE}, 3, {9, 0, 0}},
        {"empty stream", {}, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LzssDecode(c.stream, c.capacity), c.expected) << c.name;
    }
}

TEST(LzssDecode, FastPathAgreesWithRingDecoderOnArbitraryStreams) {
    for (uint32_t seed = 0; seed < 40; ++seed) {
        // Random bytes are valid streams; small alphabets give many matches.
        Bytes stream = RandomBytes(3000 + seed * 97, seed, seed % 2 ? 256 : 16);
        // The same stream through the Huffman stage, whose decoded blocks the
        // LZSS loop reads in place and across their ends.
        const Bytes coded = HuffmanEncode(stream);
        const auto symbols = static_cast<uint32_t>(stream.size());
        for (uint32_t capacity : {0u, 5u, 17u, 18u, 1000u, 4100u, 9000u, 40000u}) {
            const Bytes expected = ReferenceDecode(stream, capacity);
            ASSERT_EQ(LzssDecode(stream, capacity), expected)
                << "seed " << seed << " capacity " << capacity;
            ASSERT_EQ(LzssHuffmanDecode(coded, symbols, capacity), expected)
                << "Huffman stage, seed " << seed << " capacity " << capacity;
        }
    }
}

// Matches at every distance from 1 to 20 back with every length, whose copies
// move whole pieces over bytes they have just written, against the ring decoder.
TEST(LzssDecode, MatchesAtEveryShortDistanceAndLength) {
    Bytes stream;
    uint32_t out = 0;
    uint8_t flags = 0;
    size_t flagAt = 0;
    int item = 0;
    auto next = [&](bool literal) {
        if (item % 8 == 0) {
            flagAt = stream.size();
            stream.push_back(0);
            flags = 0;
        }
        if (literal) flags |= static_cast<uint8_t>(1u << (item % 8));
        stream[flagAt] = flags;
        ++item;
    };
    for (uint32_t distance = 1; distance <= 20; ++distance) {
        for (uint32_t length = 3; length <= 18; ++length) {
            // Fresh bytes for the match to repeat, then the match.
            for (uint32_t k = 0; k < distance; ++k) {
                next(true);
                stream.push_back(static_cast<uint8_t>(out * 7 + k * 31 + 1));
                ++out;
            }
            next(false);
            const uint32_t position = (out + 4078 - distance) & 4095;
            stream.push_back(static_cast<uint8_t>(position));
            stream.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - 3)));
            out += length;
        }
    }
    const Bytes expected = ReferenceDecode(stream, out);
    EXPECT_EQ(LzssDecode(stream, out), expected);
    const Bytes coded = HuffmanEncode(stream);
    EXPECT_EQ(LzssHuffmanDecode(coded, static_cast<uint32_t>(stream.size()), out), expected);
}

TEST(LzssEncode, KnownEncodings) {
    EXPECT_EQ(LzssEncode(Bytes(10, 'a')), (Bytes{0x01, 0x61, 0xEE, 0xF6}));
    EXPECT_TRUE(LzssEncode(Bytes{}).empty());
    EXPECT_EQ(LzssEncode(Bytes{0x42}), (Bytes{0x01, 0x42}));
}

TEST(LzssRoundTrip, BothMethodsOnVariedData) {
    struct Case {
        const char* name;
        Bytes data;
    };
    Bytes pattern;
    for (uint32_t i = 0; i < 70000; ++i)
        pattern.push_back(static_cast<uint8_t>((i * i) >> 7));
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"zeros", Bytes(5000, 0)},
        {"repetitive", Bytes(20000, 0xAB)},
        {"random", RandomBytes(30000, 1)},
        {"text", TextBytes(100000)},
        {"over 64 KiB", pattern},
    };
    for (const auto& c : cases) {
        Bytes coded = LzssEncode(c.data);
        EXPECT_EQ(LzssDecode(coded, static_cast<uint32_t>(c.data.size())), c.data) << c.name;
        // The encoder never drops bytes, even on data that does not compress.
        EXPECT_LE(coded.size(), c.data.size() + c.data.size() / 8 + 2) << c.name;

        HuffmanPacked packed = LzssHuffmanEncode(c.data);
        EXPECT_EQ(packed.symbolCount, coded.size()) << c.name;
        EXPECT_EQ(LzssHuffmanDecode(packed.bytes, packed.symbolCount,
                                    static_cast<uint32_t>(c.data.size())),
                  c.data)
            << c.name;
    }
    EXPECT_LT(LzssEncode(TextBytes(100000)).size(), 50000u);
}

TEST(LzssHuffman, SingleLeafTreeRepeatsItsSymbol) {
    // Bit 0 (a leaf) then the symbol 0xFF: every symbol is 0xFF with no more bits.
    // 0xFF as the flag byte means eight literals of 0xFF.
    Bytes stream = {0x7F, 0x80};
    EXPECT_EQ(LzssHuffmanDecode(stream, 9, 8), Bytes(8, 0xFF));
    // The encoder writes a one-leaf tree for a stream of one distinct byte.
    EXPECT_EQ(HuffmanEncode(Bytes(50, 0x41)), (Bytes{0x20, 0x80}));
}

TEST(LzssHuffman, ZeroSymbolsLeaveTheBlockUnwritten) {
    Bytes stream = HuffmanEncode(Bytes{0xFF, 1, 2, 3});
    EXPECT_EQ(LzssHuffmanDecode(stream, 0, 6), Bytes(6, 0));
}

TEST(LzssHuffman, MalformedInputStaysInBounds) {
    // All one bits: a chain of internal nodes longer than the tables hold.
    Bytes ones(400, 0xFF);
    EXPECT_EQ(LzssHuffmanDecode(ones, 100000, 64).size(), 64u);
    // Truncated coded data reads as one bits and still yields the full length.
    HuffmanPacked packed = LzssHuffmanEncode(TextBytes(2000));
    Bytes cut(packed.bytes.begin(), packed.bytes.begin() + packed.bytes.size() / 3);
    EXPECT_EQ(LzssHuffmanDecode(cut, packed.symbolCount, 2000).size(), 2000u);
    // An empty input reads as all ones: the same over-long chain.
    EXPECT_EQ(LzssHuffmanDecode(Bytes{}, 9, 8).size(), 8u);
}

// A decoded length beyond what the stream produces leaves zeros, also in the
// codec objects' blocks, which are not cleared when made. A freed block full of
// other bytes, of the same size, goes before each decode so that a missing
// clear shows.
TEST(LzssCodecObjects, BytesTheStreamDoesNotReachAreZero) {
    const Bytes data(100, 'x');
    const Bytes coded = LzssEncode(data);
    const HuffmanPacked packed = LzssHuffmanEncode(data);
    Bytes expected(4096, 0);
    std::fill_n(expected.begin(), data.size(), 'x');
    auto litter = [] {
        std::unique_ptr<uint8_t[]> junk(new uint8_t[4096]);
        std::memset(junk.get(), 0xAA, 4096);
    };

    LzssCodec lzss;
    litter();
    lzss.BeginDecode(coded.data(), static_cast<uint32_t>(coded.size()), 4096);
    Block block = lzss.Decode();
    EXPECT_EQ(Bytes(block.get(), block.get() + 4096), expected);

    LzssHuffmanCodec huffman;
    litter();
    huffman.BeginDecode(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()), 4096);
    block = huffman.DecodeHuffman(packed.symbolCount);
    EXPECT_EQ(Bytes(block.get(), block.get() + 4096), expected);
}

TEST(LzssCodecObjects, ReusedAcrossEntries) {
    LzssCodec lzss;
    LzssHuffmanCodec huffman;
    for (int round = 0; round < 3; ++round) {
        Bytes data = RandomBytes(3000 + round * 1000, round, 4);
        Bytes coded = LzssEncode(data);
        lzss.BeginDecode(coded.data(), static_cast<uint32_t>(coded.size()),
                         static_cast<uint32_t>(data.size()));
        Block block = lzss.Decode();
        lzss.Finish();
        EXPECT_EQ(Bytes(block.get(), block.get() + data.size()), data);

        HuffmanPacked packed = LzssHuffmanEncode(data);
        huffman.BeginDecode(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()),
                            static_cast<uint32_t>(data.size()));
        block = huffman.DecodeHuffman(packed.symbolCount);
        huffman.Finish();
        EXPECT_EQ(Bytes(block.get(), block.get() + data.size()), data);

        huffman.BeginEncode(data.data(), static_cast<uint32_t>(data.size()));
        Block encoded;
        uint32_t size = huffman.Encode(encoded);
        EXPECT_EQ(size, coded.size());
        EXPECT_EQ(huffman.CodeSize(), size);
        EXPECT_EQ(Bytes(encoded.get(), encoded.get() + size), coded);
    }
}

} // namespace
} // namespace torivela
