// The Huffman stage of method-2 pack entries.
#include "resource/HuffmanDecoder.h"

#include <algorithm>

namespace torivela {

HuffmanDecoder::HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount)
    : input(input), inputSize(inputSize), symbolCount(symbolCount) {
    root = ReadTree();
    FillLookup(root, 0, 0);
}

// Tops the bit buffer up to at least 56 valid bits. Past the end of the input
// every bit reads as 1.
void HuffmanDecoder::Refill() {
    if (inputSize - inputPos >= 8) {
        // Eight bytes at once: the whole bytes that fit are taken; the part of
        // the next byte that also lands in the buffer is the same bits the
        // next refill will or in again.
        uint64_t word = 0;
        for (int k = 0; k < 8; ++k)
            word = word << 8 | input[inputPos + k];
        bitBuffer |= word >> bitCount;
        const int taken = (63 - bitCount) >> 3;
        inputPos += static_cast<uint32_t>(taken);
        bitCount += taken * 8;
        return;
    }
    while (bitCount <= 56) {
        const uint64_t byte = inputPos < inputSize ? input[inputPos++] : 0xFF;
        bitBuffer |= byte << (56 - bitCount);
        bitCount += 8;
    }
}

// The next n bits (n <= 32) as a number, first bit highest.
uint32_t HuffmanDecoder::ReadBits(int n) {
    if (n == 0) return 0;
    if (bitCount < n) Refill();
    const auto value = static_cast<uint32_t>(bitBuffer >> (64 - n));
    bitBuffer <<= n;
    bitCount -= n;
    return value;
}

uint16_t HuffmanDecoder::ReadTree() {
    if (ReadBits(1) == 0) return static_cast<uint16_t>(ReadBits(8));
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

// Fills the look-up entries of every bit pattern that starts with `code`
// (`depth` bits) and reaches `node`.
void HuffmanDecoder::FillLookup(uint16_t node, uint32_t code, int depth) {
    if (node < FirstInternalNode) {
        const int spare = LookupBits - depth;
        const auto entry = static_cast<uint16_t>(node | depth << 8);
        std::fill_n(lookup.begin() + (code << spare), size_t{1} << spare, entry);
        return;
    }
    if (depth == LookupBits) {
        lookup[code] = static_cast<uint16_t>(Continue | node);
        return;
    }
    FillLookup(left[node], code << 1, depth + 1);
    FillLookup(right[node], code << 1 | 1, depth + 1);
}

// A code longer than the look-up: bit by bit from the node the table reached.
// Children are always numbered above their parent, so every walk ends.
uint8_t HuffmanDecoder::ContinueFrom(uint16_t node) {
    while (node >= FirstInternalNode)
        node = ReadBits(1) ? right[node] : left[node];
    return static_cast<uint8_t>(node);
}

inline uint8_t HuffmanDecoder::DecodeOne() {
    if (bitCount < LookupBits) Refill();
    const uint16_t entry = lookup[bitBuffer >> (64 - LookupBits)];
    if (entry & Continue) {
        bitBuffer <<= LookupBits;
        bitCount -= LookupBits;
        return ContinueFrom(entry & ~Continue);
    }
    const int length = entry >> 8;
    bitBuffer <<= length;
    bitCount -= length;
    return static_cast<uint8_t>(entry);
}

bool HuffmanDecoder::NextSymbol(uint8_t& symbol) {
    if (decodedCount >= symbolCount) return false;
    symbol = DecodeOne();
    ++decodedCount;
    return true;
}

uint32_t HuffmanDecoder::Decode(uint8_t* out, uint32_t n) {
    n = std::min(n, symbolCount - decodedCount);
    // The bit buffer lives in locals here: the byte stores to `out` may alias
    // any member, which would send it through memory on every symbol.
    uint64_t buffer = bitBuffer;
    int count = bitCount;
    const uint16_t* table = lookup.data();
    for (uint32_t i = 0; i < n; ++i) {
        if (count < LookupBits) {
            bitBuffer = buffer;
            bitCount = count;
            Refill();
            buffer = bitBuffer;
            count = bitCount;
        }
        const uint16_t entry = table[buffer >> (64 - LookupBits)];
        if (entry & Continue) {
            bitBuffer = buffer << LookupBits;
            bitCount = count - LookupBits;
            out[i] = ContinueFrom(entry & ~Continue);
            buffer = bitBuffer;
            count = bitCount;
            continue;
        }
        const int length = entry >> 8;
        buffer <<= length;
        count -= length;
        out[i] = static_cast<uint8_t>(entry);
    }
    bitBuffer = buffer;
    bitCount = count;
    decodedCount += n;
    return n;
}

} // namespace torivela
