// The Huffman stage of method-2 pack entries.
#include "resource/HuffmanDecoder.h"

#include <algorithm>
#include <cstring>

namespace torivela {

namespace {

constexpr uint32_t LookupMask(int bits) {
    return (1u << bits) - 1;
}

uint64_t LoadBigEndian64(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return __builtin_bswap64(word);
}

// Input bytes a stretch pair may read past the end of its second stretch. A
// group starts before that end; its refill loads the 8 bytes at most 8 bytes
// ahead of it, and each of its four look-ups may be a code as long as the
// tree is deep, after which the chain restarts with an 8-byte load.
uint32_t StretchReadMargin(uint32_t maxCodeLength) {
    return std::max<uint32_t>(16, (4 * maxCodeLength + 7) / 8 + 8) + 1;
}
// Output room past a stretch's bit count (one symbol per bit at most): the
// same overrun plus the second byte every look-up writes.
constexpr uint32_t StretchOutputMargin = 512;

} // namespace

// One decoder walking a stretch: a 64-bit buffer whose `count` top bits are
// unread input, topped up to at least 56 bits before each group of four
// look-ups (four look-ups take at most 48 bits). Only used where its 8-byte
// loads stay inside the input.
class HuffmanDecoder::Chain {
public:
    Chain(const HuffmanDecoder& decoder, uint64_t bitPos, uint8_t* out)
        : decoder(decoder), table(decoder.lookup.data()), input(decoder.input), out(out) {
        Start(bitPos);
    }

    uint64_t Position() const { return next * 8 - static_cast<uint64_t>(count); }
    uint8_t* Out() const { return out; }

    // Four look-ups, each writing one or two symbols. Always inlined: out of
    // line (as clang leaves it for WebAssembly) the chain's buffer, count and
    // output pointer live in memory and every look-up loads and stores them.
    [[gnu::always_inline]] void Group() {
        Refill();
        LookUp();
        LookUp();
        LookUp();
        LookUp();
    }

private:
    [[gnu::always_inline]] void Start(uint64_t bitPos) {
        next = bitPos >> 3;
        buffer = 0;
        count = 0;
        Refill();
        buffer <<= bitPos & 7;
        count -= static_cast<int>(bitPos & 7);
    }

    // The bits of the next byte that land below `count` are the same bits the
    // next refill ors in again.
    [[gnu::always_inline]] void Refill() {
        buffer |= LoadBigEndian64(input + next) >> count;
        const int taken = (63 - count) >> 3;
        next += static_cast<uint64_t>(taken);
        count += taken * 8;
    }

    [[gnu::always_inline]] void LookUp() {
        const uint32_t e = table[buffer >> (64 - LookupBits)];
        if (__builtin_expect(Count(e) == 0, 0)) {
            Start(decoder.DecodeLongCode(Position(), out++));
            return;
        }
        const auto pair = static_cast<uint16_t>(e >> 8);
        std::memcpy(out, &pair, 2);
        buffer <<= Bits(e);
        count -= static_cast<int>(Bits(e));
        out += Count(e);
    }

    const HuffmanDecoder& decoder;
    const uint32_t* table;
    const uint8_t* input;
    uint8_t* out;
    uint64_t buffer = 0;
    uint64_t next = 0;
    int count = 0;
};

HuffmanDecoder::HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount,
                               uint32_t stretchBits)
    : input(input), inputSize(inputSize), symbolCount(symbolCount),
      stretchBits(std::max<uint32_t>(stretchBits, 16)) {
    root = ReadTree(0);
    FillSingles(root, 0, 0);
    PairUp();
    blockCapacity = std::max(PlainBlock, 2 * this->stretchBits + StretchOutputMargin);
    block.reset(new uint8_t[blockCapacity]);
}

HuffmanDecoder::~HuffmanDecoder() = default;

// 64 bits from `bitPos` on, first bit highest; at least the top 57 are input
// bits (ones past the end of the input).
uint64_t HuffmanDecoder::Peek(uint64_t bitPos) const {
    const uint64_t byte = bitPos >> 3;
    if (byte + 8 <= inputSize) return LoadBigEndian64(input + byte) << (bitPos & 7);
    uint64_t word = 0;
    for (uint64_t k = byte; k < byte + 8; ++k)
        word = word << 8 | (k < inputSize ? input[k] : 0xFFu);
    return word << (bitPos & 7);
}

// The next n bits (n <= 32) as a number, first bit highest.
uint32_t HuffmanDecoder::ReadBits(int n) {
    const auto value = static_cast<uint32_t>(Peek(bitPos) >> (64 - n));
    bitPos += static_cast<uint64_t>(n);
    return value;
}

uint16_t HuffmanDecoder::ReadTree(uint32_t depth) {
    if (ReadBits(1) == 0) {
        maxCodeLength = std::max(maxCodeLength, depth);
        return static_cast<uint16_t>(ReadBits(8));
    }
    // A tree of at most 256 leaves has at most 255 internal nodes (256-510);
    // a stream that asks for more is malformed and its node becomes a leaf.
    if (nextNode >= TreeSize) {
        malformed = true;
        maxCodeLength = std::max(maxCodeLength, depth);
        return 0;
    }
    uint16_t node = nextNode++;
    left[node] = ReadTree(depth + 1);
    right[node] = ReadTree(depth + 1);
    return node;
}

// Fills the one-symbol entries of every bit pattern that starts with `code`
// (`depth` bits) and reaches `node`.
void HuffmanDecoder::FillSingles(uint16_t node, uint32_t code, int depth) {
    if (node < FirstInternalNode) {
        const int spare = LookupBits - depth;
        const uint32_t entry = static_cast<uint32_t>(depth) | 1u << 6 | uint32_t{node} << 8 |
                               static_cast<uint32_t>(depth) << 24;
        std::fill_n(lookup.begin() + (code << spare), size_t{1} << spare, entry);
        return;
    }
    if (depth == LookupBits) {
        lookup[code] = static_cast<uint32_t>(LookupBits) | uint32_t{node} << 8;
        return;
    }
    FillSingles(left[node], code << 1, depth + 1);
    FillSingles(right[node], code << 1 | 1, depth + 1);
}

// Adds a second symbol to every entry whose first code leaves room for the
// whole next code. An entry already paired still tells its first symbol and
// length, so the table can be paired in place.
void HuffmanDecoder::PairUp() {
    for (uint32_t i = 0; i < lookup.size(); ++i) {
        const uint32_t first = lookup[i];
        const uint32_t firstLength = FirstLength(first);
        if (Count(first) == 0 || firstLength == 0) continue;
        const uint32_t second = lookup[(i << firstLength) & LookupMask(LookupBits)];
        const uint32_t total = firstLength + FirstLength(second);
        if (Count(second) == 0 || total > LookupBits) continue;
        lookup[i] =
            total | 2u << 6 | (first & 0xFF00u) | (second & 0xFF00u) << 8 | firstLength << 24;
    }
}

// One symbol from `bitPos`, which moves past it.
uint8_t HuffmanDecoder::DecodeOne(uint64_t& bitPos) const {
    const uint32_t e = lookup[Peek(bitPos) >> (64 - LookupBits)];
    if (Count(e) != 0) {
        bitPos += FirstLength(e);
        return static_cast<uint8_t>(e >> 8);
    }
    // Longer than the table: bit by bit from the node it reached. Children are
    // always numbered above their parent, so every walk ends.
    bitPos += LookupBits;
    auto node = static_cast<uint16_t>((e >> 8) & 0x1FF);
    while (node >= FirstInternalNode)
        node = (Peek(bitPos++) >> 63) ? right[node] : left[node];
    return static_cast<uint8_t>(node);
}

// Kept out of line: a chain's registers stay free of the rare slow path.
__attribute__((noinline)) uint64_t HuffmanDecoder::DecodeLongCode(uint64_t bitPos,
                                                                  uint8_t* out) const {
    *out = DecodeOne(bitPos);
    return bitPos;
}

// Exactly `n` symbols from `bitPos` on.
uint32_t HuffmanDecoder::DecodePlain(uint8_t* out, uint32_t n) {
    uint64_t p = bitPos;
    uint32_t o = 0;
    while (n - o >= 2) {
        const uint32_t e = lookup[Peek(p) >> (64 - LookupBits)];
        if (Count(e) == 0) {
            out[o++] = DecodeOne(p);
            continue;
        }
        out[o] = static_cast<uint8_t>(e >> 8);
        out[o + 1] = static_cast<uint8_t>(e >> 16);
        p += Bits(e);
        o += Count(e);
    }
    while (o < n)
        out[o++] = DecodeOne(p);
    bitPos = p;
    return n;
}

// The symbols starting in the next two stretches (and a few bits past them)
// into `out`; returns how many.
uint32_t HuffmanDecoder::DecodeStretchPair(uint8_t* out) {
    if (!secondStretch) secondStretch.reset(new uint8_t[stretchBits + StretchOutputMargin]);
    const uint64_t start0 = bitPos;
    const uint64_t start1 = start0 + stretchBits;
    const uint64_t end1 = start1 + stretchBits;
    Chain first(*this, start0, out);
    Chain second(*this, start1, secondStretch.get());
    while (first.Position() < start1 && second.Position() < end1) {
        first.Group();
        second.Group();
    }
    while (first.Position() < start1)
        first.Group();
    while (second.Position() < end1)
        second.Group();

    // Join: step the true decoding on from where the first chain ended and the
    // second chain's decoding on from its guessed start until they meet.
    uint8_t* o = first.Out();
    uint64_t truePos = first.Position();
    uint64_t guessedPos = start1;
    uint32_t skipped = 0;
    while (truePos != guessedPos && truePos < end1) {
        if (truePos < guessedPos) {
            *o++ = DecodeOne(truePos);
        } else {
            DecodeOne(guessedPos);
            ++skipped;
        }
    }
    if (truePos == guessedPos) {
        const auto rest = static_cast<size_t>(second.Out() - secondStretch.get()) - skipped;
        std::memcpy(o, secondStretch.get() + skipped, rest);
        o += rest;
        truePos = second.Position();
    }
    bitPos = truePos;
    return static_cast<uint32_t>(o - out);
}

void HuffmanDecoder::FillBlock() {
    blockPos = 0;
    blockSize = 0;
    const uint32_t remaining = symbolCount - decodedCount;
    if (remaining == 0) return;
    // A one-leaf tree takes no bits per symbol, so it has no stretches.
    const bool pairFits =
        root >= FirstInternalNode && remaining >= 1024 &&
        (bitPos + 2 * uint64_t{stretchBits}) / 8 + StretchReadMargin(maxCodeLength) <= inputSize;
    if (pairFits) {
        blockSize = std::min(DecodeStretchPair(block.get()), remaining);
    } else {
        blockSize = DecodePlain(block.get(), std::min(remaining, PlainBlock));
    }
    decodedCount += blockSize;
}

std::span<const uint8_t> HuffmanDecoder::NextBlock() {
    if (blockPos == blockSize) FillBlock();
    std::span<const uint8_t> symbols(block.get() + blockPos, blockSize - blockPos);
    blockPos = blockSize;
    return symbols;
}

bool HuffmanDecoder::NextSymbol(uint8_t& symbol) {
    if (blockPos == blockSize) {
        FillBlock();
        if (blockSize == 0) return false;
    }
    symbol = block[blockPos++];
    return true;
}

} // namespace torivela
