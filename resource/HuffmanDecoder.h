// The Huffman stage of method-2 pack entries: a preorder tree followed by the
// coded symbols, read most significant bit first; past the end of the input
// every bit reads as 1.
//
// Symbols are decoded through a table indexed by the next LookupBits bits that
// gives the symbol and the length of its code; longer codes continue bit by
// bit from the tree node the table reaches. A single stream is a chain of
// dependent look-ups (about 9 cycles each), so long inputs are decoded a round
// of Chains stretches at a time, side by side, their look-ups taken in turn:
// every stretch but the first starts at a guessed bit position, and the
// decoding of the stretch before it, run on past its end, joins it at the
// first symbol boundary both share (Huffman codes fall into step within a few
// symbols). Every symbol before the join is decoded again from the true
// position, and a stretch that never falls into step is decoded over from the
// true position, so the output is always that of one decoder reading from the
// start. A round's symbols (some 8 KB from its 8 KB of input) are handed out
// as one block, which the LZSS stage reads in place while it is still in the
// cache.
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
    // Longer stretches are cut to this.
    static constexpr uint32_t MaxStretchBits = 8192;
    // Stretches decoded side by side in a round (the steps unroll over at most
    // eight).
    static constexpr int Chains = 8;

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
    static constexpr int TreeSize = 511;
    static constexpr uint16_t FirstInternalNode = 256;
    static constexpr int LookupBits = 12;
    // The most look-ups a step of a stretch takes: one 8-byte load gives at
    // least 57 bits, enough for 6 codes of up to 9 bits, 5 of up to 11 or 4 of
    // up to LookupBits (a longer one loads again).
    static constexpr int MaxStepCodes = 6;
    // The room of a stretch's symbols (at most one a bit, and the rest of the
    // step that crosses its end) and of the byte below the last that its
    // two-byte store writes; a constant, so stores address it directly.
    static constexpr uint32_t Region = MaxStretchBits + MaxStepCodes + 2;
    // Symbols of a block decoded one at a time, past the last round.
    static constexpr uint32_t PlainBlock = 4096;
    // The shortest stretch a round is split into; closer to the end of the
    // input, symbols are decoded one at a time.
    static constexpr uint32_t MinStretchBits = 64;

    // A look-up entry: bits 0-3 the length of the code, bits 8-15 its symbol;
    // with LongCode set, the code is longer than LookupBits and bits 7-15 give
    // the tree node its first LookupBits bits reach.
    static constexpr uint16_t LongCode = 0x40;

    uint64_t Peek(uint64_t bitPos) const;
    uint32_t ReadBits(int n);
    uint16_t ReadTree(uint32_t depth);
    void NoteLeaf(uint16_t symbol, uint32_t depth);
    void Fill(uint16_t node, uint32_t code, int depth);
    uint8_t DecodeOne(uint64_t& bitPos) const;
    uint8_t DecodeLongCode(uint64_t& bitPos, uint32_t entry) const;
    uint8_t LongCodeAt(uint64_t& bitPos, uint32_t entry) const;
    template <int Codes, bool LongCodes>
    void Step(uint64_t& pos, uint8_t* top, const uint8_t* in, const uint16_t* table) const;
    template <int Codes, bool LongCodes>
    void StepAll(uint64_t* pos, uint8_t* top, const uint8_t* in, const uint16_t* table) const;
    template <int Codes, bool LongCodes> uint32_t DecodeRound(uint8_t* out, uint32_t stretch);
    uint32_t DecodePlain(uint8_t* out, uint32_t n);
    uint32_t RoundStretch(uint32_t remaining) const;
    void FillBlock();

    const uint8_t* input;
    uint32_t inputSize;
    uint32_t symbolCount;
    uint32_t stretchBits;
    uint64_t bitPos = 0;
    uint32_t decodedCount = 0;
    std::array<uint16_t, TreeSize> left{};
    std::array<uint16_t, TreeSize> right{};
    std::array<uint16_t, 1u << LookupBits> lookup;
    uint16_t root = 0;
    // The longest code the tree holds (its depth), which bounds how far a
    // stretch's loads run past the bits it was asked to decode.
    uint32_t maxCodeLength = 0;
    // Look-ups a step of a stretch takes (it follows maxCodeLength).
    int stepCodes = 4;
    uint16_t nextNode = FirstInternalNode;
    // The length of each symbol's code, while no symbol has two (the join
    // then steps through a stretch by its symbols instead of decoding again).
    std::array<uint8_t, 256> codeLength{};
    bool lengthsKnown = true;
    bool malformed = false;
    // Decoded symbols not yet handed out: block[blockPos, blockSize).
    std::unique_ptr<uint8_t[]> block;
    // The symbols of stretches 1 to Chains - 1 of a round, before the join.
    std::unique_ptr<uint8_t[]> stretches;
    uint32_t blockCapacity = 0;
    uint32_t blockPos = 0;
    uint32_t blockSize = 0;
};

} // namespace torivela
