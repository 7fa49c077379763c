// The Huffman stage of method-2 pack entries: a preorder tree followed by the
// coded symbols, read most significant bit first; past the end of the input
// every bit reads as 1.
//
// Symbols are decoded through a table indexed by the next LookupBits bits that
// gives up to two symbols and the bits they take; longer codes continue bit by
// bit from the tree node the table reaches. A single stream is a chain of
// dependent look-ups, so long inputs are decoded two stretches at a time: the
// second stretch starts at a guessed bit position, and the decoding of the
// first, run on past its end, joins it at the first symbol boundary both share
// (Huffman codes fall into step within a few symbols). Every symbol before the
// join is decoded again from the true position, and a stretch that never falls
// into step is decoded over from the true position, so the output is always
// that of one decoder reading from the start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace torivela {

class HuffmanDecoder {
public:
    // The length in bits of the stretches decoded side by side.
    static constexpr uint32_t DefaultStretchBits = 8192;

    // Reads the tree from the front of `input`; `symbolCount` symbols follow it.
    // `stretchBits` only changes how the work is split, never the result.
    HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount,
                   uint32_t stretchBits = DefaultStretchBits);
    ~HuffmanDecoder();
    HuffmanDecoder(const HuffmanDecoder&) = delete;
    HuffmanDecoder& operator=(const HuffmanDecoder&) = delete;

    // Next symbol into `symbol`; false once `symbolCount` symbols were taken.
    bool NextSymbol(uint8_t& symbol);

    // The next decoded symbols, valid until the next call: empty only once
    // `symbolCount` symbols were taken.
    std::span<const uint8_t> NextBlock();

    // True when the tree needed more internal nodes than its tables hold.
    bool Malformed() const { return malformed; }

private:
    class Chain;

    static constexpr int TreeSize = 511;
    static constexpr uint16_t FirstInternalNode = 256;
    static constexpr int LookupBits = 12;
    // Symbols of a block decoded one stretch at a time past a stretch pair.
    static constexpr uint32_t PlainBlock = 4096;

    // A look-up entry: bits 0-5 the bits its symbols take, bits 6-7 how many
    // symbols (0: the code is longer than LookupBits), bits 8-15 the first
    // symbol (8-16 the tree node for longer codes), bits 16-23 the second,
    // bits 24-29 the length of the first.
    static uint32_t Bits(uint32_t e) { return e & 63; }
    static uint32_t Count(uint32_t e) { return (e >> 6) & 3; }
    static uint32_t FirstLength(uint32_t e) { return e >> 24; }

    uint64_t Peek(uint64_t bitPos) const;
    uint32_t ReadBits(int n);
    uint16_t ReadTree(uint32_t depth);
    void FillSingles(uint16_t node, uint32_t code, int depth);
    void PairUp();
    uint8_t DecodeOne(uint64_t& bitPos) const;
    uint64_t DecodeLongCode(uint64_t bitPos, uint8_t* out) const;
    uint32_t DecodeStretchPair(uint8_t* out);
    uint32_t DecodePlain(uint8_t* out, uint32_t n);
    void FillBlock();

    const uint8_t* input;
    uint32_t inputSize;
    uint32_t symbolCount;
    uint32_t stretchBits;
    uint64_t bitPos = 0;
    uint32_t decodedCount = 0;
    std::array<uint16_t, TreeSize> left{};
    std::array<uint16_t, TreeSize> right{};
    std::array<uint32_t, 1u << LookupBits> lookup;
    uint16_t root = 0;
    // The longest code the tree holds (its depth), which bounds how far a
    // chain's loads run past the bits it was asked to decode.
    uint32_t maxCodeLength = 0;
    uint16_t nextNode = FirstInternalNode;
    bool malformed = false;
    // Decoded symbols not yet handed out: block[blockPos, blockSize).
    std::unique_ptr<uint8_t[]> block;
    std::unique_ptr<uint8_t[]> secondStretch;
    uint32_t blockCapacity = 0;
    uint32_t blockPos = 0;
    uint32_t blockSize = 0;
};

} // namespace torivela
