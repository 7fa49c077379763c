// The Huffman stage read one bit at a time, as the format describes it, for
// the tests of the fast decoders: a preorder tree (at most 255 internal nodes;
// a further one reads as the leaf 0), then the codes; past the end of the
// input every bit is 1.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torivela::test {

class ReferenceHuffman {
public:
    explicit ReferenceHuffman(std::span<const uint8_t> in) : in(in) { root = ReadTree(); }

    std::vector<uint8_t> Decode(uint32_t count) {
        std::vector<uint8_t> out;
        out.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            int node = root;
            while (node >= 256)
                node = Bit() ? right[node] : left[node];
            out.push_back(static_cast<uint8_t>(node));
        }
        return out;
    }

private:
    int Bit() {
        const size_t byte = pos / 8;
        const int bit = byte < in.size() ? (in[byte] >> (7 - pos % 8)) & 1 : 1;
        ++pos;
        return bit;
    }
    int ReadTree() {
        if (!Bit()) {
            int symbol = 0;
            for (int k = 0; k < 8; ++k)
                symbol = symbol << 1 | Bit();
            return symbol;
        }
        if (nextNode > 510) return 0;
        const int node = nextNode++;
        left[node] = ReadTree();
        right[node] = ReadTree();
        return node;
    }

    std::span<const uint8_t> in;
    size_t pos = 0;
    int root = 0;
    int nextNode = 256;
    int left[511] = {};
    int right[511] = {};
};

// Writes bits most significant first, as the format reads them.
class BitWriter {
public:
    void Put(uint32_t value, int n) {
        for (int k = n - 1; k >= 0; --k)
            bits.push_back(((value >> k) & 1) != 0);
    }
    size_t Size() const { return bits.size(); }
    // The bytes, the last one padded with `pad` bits.
    std::vector<uint8_t> Bytes(bool pad = false) const {
        std::vector<uint8_t> out((bits.size() + 7) / 8, pad ? 0xFF : 0x00);
        for (size_t i = 0; i < bits.size(); ++i) {
            const auto mask = static_cast<uint8_t>(0x80u >> (i % 8));
            out[i / 8] = static_cast<uint8_t>(bits[i] ? out[i / 8] | mask : out[i / 8] & ~mask);
        }
        return out;
    }

private:
    std::vector<bool> bits;
};

} // namespace torivela::test

#include <random>

namespace torivela::test {

// A random full tree in the format's preorder (at most `internal` internal
// nodes, no deeper than `maxDepth`) and the code of each of its leaves.
struct RandomTree {
    BitWriter bits;
    std::vector<uint8_t> symbols;            // leaf symbols, in preorder
    std::vector<std::vector<bool>> codes;    // their codes

    // `leafPercent`: how likely a node above `maxDepth` is a leaf; symbols
    // repeat when `distinct` is false. `internal` is at most 255, so 256
    // distinct symbols suffice.
    RandomTree(std::mt19937& rng, int maxDepth, int internal, int leafPercent, bool distinct) {
        std::vector<bool> path;
        std::vector<uint8_t> pool(256);
        for (int i = 0; i < 256; ++i)
            pool[i] = static_cast<uint8_t>(i);
        std::shuffle(pool.begin(), pool.end(), rng);
        Grow(rng, path, maxDepth, internal, leafPercent, distinct, pool);
    }

    // The codes of `count` leaves picked with weights 1 / (1 + index % spread).
    void Code(std::mt19937& rng, size_t count, int spread, BitWriter& out) const {
        std::vector<double> weights(codes.size());
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = 1.0 / (1.0 + static_cast<double>(i % static_cast<size_t>(spread)));
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        for (size_t i = 0; i < count; ++i)
            for (bool bit : codes[pick(rng)])
                out.Put(bit ? 1 : 0, 1);
    }

private:
    void Grow(std::mt19937& rng, std::vector<bool>& path, int maxDepth, int& internal,
              int leafPercent, bool distinct, std::vector<uint8_t>& pool) {
        const int depth = static_cast<int>(path.size());
        // A tree of 256 distinct leaves has 255 internal nodes at most.
        const bool leaf = internal == 0 || depth >= maxDepth ||
                          (depth > 0 && static_cast<int>(rng() % 100) < leafPercent);
        if (leaf) {
            uint8_t symbol = static_cast<uint8_t>(rng());
            if (distinct) symbol = pool[symbols.size()];
            bits.Put(0, 1);
            bits.Put(symbol, 8);
            symbols.push_back(symbol);
            codes.push_back(path);
            return;
        }
        --internal;
        bits.Put(1, 1);
        path.push_back(false);
        Grow(rng, path, maxDepth, internal, leafPercent, distinct, pool);
        path.back() = true;
        Grow(rng, path, maxDepth, internal, leafPercent, distinct, pool);
        path.pop_back();
    }
};

} // namespace torivela::test
