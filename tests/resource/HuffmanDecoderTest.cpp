// The Huffman stage against a plain bit-by-bit tree walk, on encoded streams
// and on arbitrary bytes, whatever the length of the stretches decoded side by
// side.
#include "resource/HuffmanDecoder.h"
#include "resource/HuffmanEncoder.h"
#include "HuffmanReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace torivela {
namespace {

using Bytes = std::vector<uint8_t>;

using ReferenceDecoder = test::ReferenceHuffman;

Bytes Symbols(size_t n, uint32_t seed, const std::vector<double>& weights) {
    std::mt19937 rng(seed);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(pick(rng));
    return out;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
    return Symbols(n, seed, std::vector<double>(256, 1.0));
}

struct Case {
    std::string name;
    Bytes input;
    uint32_t symbolCount;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto encoded = [&](std::string name, const Bytes& symbols) {
        cases.push_back(
            {std::move(name), HuffmanEncode(symbols), static_cast<uint32_t>(symbols.size())});
    };
    std::string text;
    while (text.size() < 40000)
        text += "the bomb bounces across the field and she laughs. ";
    encoded("text", Bytes(text.begin(), text.end()));
    encoded("flat bytes", RandomBytes(30000, 1));
    // Four equally likely symbols: every code is two bits long, so a stretch
    // starting an odd number of bits away never falls into step.
    encoded("two-bit codes", Symbols(30000, 2, {1, 1, 1, 1}));
    // Fibonacci weights give codes far longer than one look-up.
    std::vector<double> fibonacci{1, 1};
    while (fibonacci.size() < 24)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    encoded("deep codes", Symbols(60000, 3, fibonacci));
    encoded("one symbol", Bytes(5000, 0x41));
    // Arbitrary bytes: arbitrary (or malformed) trees, codes running past the end.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Bytes raw = RandomBytes(3000 + seed * 500, seed + 100);
        cases.push_back(
            {"arbitrary " + std::to_string(seed), raw, static_cast<uint32_t>(raw.size() * 3)});
    }
    return cases;
}

TEST(HuffmanDecoder, MatchesABitByBitDecoderWhateverTheStretches) {
    for (const Case& c : Cases()) {
        const Bytes expected = ReferenceDecoder(c.input).Decode(c.symbolCount);
        for (uint32_t stretch : {HuffmanDecoder::DefaultStretchBits, 1001u, 64u, 16u}) {
            const std::string where = c.name + ", stretch " + std::to_string(stretch);
            auto size = static_cast<uint32_t>(c.input.size());

            HuffmanDecoder blocks(c.input.data(), size, c.symbolCount, stretch);
            Bytes joined;
            for (auto block = blocks.NextBlock(); !block.empty(); block = blocks.NextBlock())
                joined.insert(joined.end(), block.begin(), block.end());
            EXPECT_EQ(joined, expected) << where;

            HuffmanDecoder single(c.input.data(), size, c.symbolCount, stretch);
            Bytes stepped;
            uint8_t symbol;
            while (single.NextSymbol(symbol))
                stepped.push_back(symbol);
            EXPECT_EQ(stepped, expected) << where;
        }
    }
}

// The deepest legal tree leans right: 255 internal nodes, leaf k at depth k + 1
// and the last two leaves at depth 255. After it the input is all ones, so
// every symbol is a 255-bit code and each step of a stretch runs on 1020 bits
// past where it started. Each input ends at a different distance past a
// round's stretches (the rounds near the end are cut to what fits), in a block
// of exactly its size, so a read past it shows under ASan.
TEST(HuffmanDecoder, DeepestTreeNeverReadsPastItsInput) {
    test::BitWriter bits;
    for (uint32_t symbol = 0; symbol < 255; ++symbol) {
        bits.Put(1, 1);
        bits.Put(symbol, 9); // a leaf: 0 and the symbol
    }
    bits.Put(255, 9);
    const Bytes tree = bits.Bytes(true);

    for (uint32_t stretch : {1024u, 64u}) {
        const size_t roundEnd = (bits.Size() + HuffmanDecoder::Chains * stretch) / 8;
        for (size_t tail = 0; tail <= 200; tail += 5) {
            const size_t size = roundEnd + tail;
            Bytes input(size, 0xFF);
            std::copy(tree.begin(), tree.end(), input.begin());
            const uint32_t count = 2000;
            const Bytes expected = ReferenceDecoder(input).Decode(count);
            // A block of exactly `size` bytes: nothing past it is addressable.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
            std::copy(input.begin(), input.end(), exact.get());
            HuffmanDecoder decoder(exact.get(), static_cast<uint32_t>(size), count, stretch);
            Bytes decoded;
            for (auto block = decoder.NextBlock(); !block.empty(); block = decoder.NextBlock())
                decoded.insert(decoded.end(), block.begin(), block.end());
            EXPECT_FALSE(decoder.Malformed());
            EXPECT_EQ(decoded, expected)
                << "stretch " << stretch << ", input ends " << tail << " bytes past the round";
        }
    }
}

// Random trees, shallow and deep (codes longer than one look-up), with repeated
// symbols or not, coding random symbols; each stream whole, cut short and with
// a corrupted byte, in a block of exactly its size.
TEST(HuffmanDecoder, RandomTreesMatchTheBitByBitDecoder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const int maxDepth = round % 3 == 0 ? 9 : round % 3 == 1 ? 12 : 40;
        const int internal = 1 + static_cast<int>(rng() % 255);
        const int leafPercent = static_cast<int>(rng() % 50);
        test::RandomTree tree(rng, maxDepth, internal, leafPercent, round % 4 != 0);
        test::BitWriter bits = tree.bits;
        const size_t count = 2000 + rng() % 20000;
        tree.Code(rng, count, 1 + static_cast<int>(rng() % 40), bits);
        const Bytes stream = bits.Bytes(rng() % 2 == 0);

        std::vector<std::pair<std::string, Bytes>> inputs{{"whole", stream}};
        inputs.push_back({"cut", Bytes(stream.begin(), stream.begin() + rng() % stream.size())});
        Bytes corrupt = stream;
        corrupt[rng() % corrupt.size()] = static_cast<uint8_t>(rng());
        inputs.push_back({"corrupted", corrupt});
        for (const auto& [what, input] : inputs) {
            const auto symbols = static_cast<uint32_t>(count + rng() % 64);
            const Bytes expected = ReferenceDecoder(input).Decode(symbols);
            std::unique_ptr<uint8_t[]> exact(new uint8_t[input.size()]);
            std::copy(input.begin(), input.end(), exact.get());
            for (uint32_t stretch : {HuffmanDecoder::DefaultStretchBits, 777u, 64u}) {
                HuffmanDecoder decoder(exact.get(), static_cast<uint32_t>(input.size()), symbols,
                                       stretch);
                Bytes decoded;
                for (auto block = decoder.NextBlock(); !block.empty();
                     block = decoder.NextBlock())
                    decoded.insert(decoded.end(), block.begin(), block.end());
                ASSERT_EQ(decoded, expected) << "tree " << round << ", " << what << ", stretch "
                                             << stretch << ", depth up to " << maxDepth;
            }
        }
    }
}

TEST(HuffmanDecoder, TooManyInternalNodesIsMalformed) {
    const Bytes ones(64, 0xFF);
    HuffmanDecoder decoder(ones.data(), 64, 10);
    EXPECT_TRUE(decoder.Malformed());
    std::span<const uint8_t> block = decoder.NextBlock();
    EXPECT_EQ(Bytes(block.begin(), block.end()), ReferenceDecoder(ones).Decode(10));
    EXPECT_TRUE(decoder.NextBlock().empty());

    const Bytes coded = HuffmanEncode(Bytes{1, 2, 3});
    EXPECT_FALSE(HuffmanDecoder(coded.data(), static_cast<uint32_t>(coded.size()), 3).Malformed());
}

} // namespace
} // namespace torivela
