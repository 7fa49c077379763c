// The Huffman stage of method-2 pack entries: a preorder tree followed by the
// coded symbols, read most significant bit first. Symbols are decoded through
// a table indexed by the next LookupBits bits, which gives the symbol and its
// code length at once; longer codes continue bit by bit from the tree node the
// table reaches.
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

class HuffmanDecoder {
public:
    // Reads the tree from the front of `input`; `symbolCount` symbols follow it.
    HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount);

    // Next symbol into `symbol`; false once `symbolCount` symbols were taken.
    bool NextSymbol(uint8_t& symbol);

    // Decodes up to `n` next symbols into `out` and returns how many: fewer
    // than `n` only once `symbolCount` symbols were taken.
    uint32_t Decode(uint8_t* out, uint32_t n);

    // True when the tree needed more internal nodes than its tables hold.
    bool Malformed() const { return malformed; }

private:
    static constexpr int TableSize = 511;
    static constexpr uint16_t FirstInternalNode = 256;
    static constexpr int LookupBits = 11;
    // A look-up entry: symbol | code length << 8, or Continue | tree node
    // when the code is longer than LookupBits.
    static constexpr uint16_t Continue = 0x8000;

    void Refill();
    uint32_t ReadBits(int n);
    uint16_t ReadTree();
    void FillLookup(uint16_t node, uint32_t code, int depth);
    uint8_t DecodeOne();
    uint8_t ContinueFrom(uint16_t node);

    const uint8_t* input;
    uint32_t inputSize;
    uint32_t inputPos = 0;
    uint32_t symbolCount;
    // Unread bits, first one at bit 63; `bitCount` of them are valid (the
    // bits below may already hold the following input bytes).
    uint64_t bitBuffer = 0;
    int bitCount = 0;
    std::array<uint16_t, TableSize> left{};
    std::array<uint16_t, TableSize> right{};
    std::array<uint16_t, 1u << LookupBits> lookup{};
    uint16_t root = 0;
    uint32_t decodedCount = 0;
    uint16_t nextNode = FirstInternalNode;
    bool malformed = false;
};

} // namespace torivela
