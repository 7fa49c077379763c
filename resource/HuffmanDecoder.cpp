// The Huffman stage of method-2 pack entries.
#include "resource/HuffmanDecoder.h"

namespace torivela {

HuffmanDecoder::HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount)
    : input(input), inputSize(inputSize), symbolCount(symbolCount) {
    root = ReadTree();
}

int HuffmanDecoder::ReadBit() {
    if (--bitCount < 0) {
        // Past the end of the input every bit reads as 1.
        bitBuffer = inputPos < inputSize ? input[inputPos++] : 0xFF;
        bitCount = 7;
    }
    return (bitBuffer >> bitCount) & 1;
}

uint32_t HuffmanDecoder::ReadBits(int n) {
    uint32_t result = 0;
    while (n > bitCount) {
        result |= static_cast<uint32_t>(bitBuffer & ((1u << bitCount) - 1)) << (n - bitCount);
        n -= bitCount;
        bitBuffer = inputPos < inputSize ? input[inputPos++] : 0xFF;
        bitCount = 8;
    }
    bitCount = static_cast<int16_t>(bitCount - n);
    return result | ((bitBuffer >> bitCount) & ((1u << n) - 1));
}

uint16_t HuffmanDecoder::ReadTree() {
    if (ReadBit() == 0) return static_cast<uint16_t>(ReadBits(8));
    // A tree of at most 256 leaves has at most 255 internal nodes (256-510);
    // a stream that asks for more is malformed and its node becomes a leaf.
    if (nextNode >= TableSize) {
        malformed = true;
        return 0;
    }
    uint16_t node = nextNode++;
    left[node] = ReadTree();
    right[node] = ReadTree();
    return node;
}

bool HuffmanDecoder::NextSymbol(uint8_t& symbol) {
    if (decodedCount >= symbolCount) return false;
    // Children are always numbered above their parent, so every walk ends.
    uint16_t node = root;
    while (node >= FirstInternalNode)
        node = ReadBit() ? right[node] : left[node];
    ++decodedCount;
    symbol = static_cast<uint8_t>(node);
    return true;
}

} // namespace torivela
