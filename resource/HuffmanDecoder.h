// The Huffman stage of method-2 pack entries: a preorder tree followed by the
// coded symbols, read most significant bit first.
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

    // True when the tree needed more internal nodes than its tables hold.
    bool Malformed() const { return malformed; }

private:
    static constexpr int TableSize = 511;
    static constexpr uint16_t FirstInternalNode = 256;

    int ReadBit();
    uint32_t ReadBits(int n);
    uint16_t ReadTree();

    const uint8_t* input;
    uint32_t inputSize;
    uint32_t inputPos = 0;
    uint32_t symbolCount;
    int16_t bitCount = 0;
    uint16_t bitBuffer = 0;
    std::array<uint16_t, TableSize> left{};
    std::array<uint16_t, TableSize> right{};
    uint16_t root = 0;
    uint32_t decodedCount = 0;
    uint16_t nextNode = FirstInternalNode;
    bool malformed = false;
};

} // namespace torivela
