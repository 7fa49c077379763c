// The Huffman stage of method-2 pack entries.
#include "resource/HuffmanDecoder.h"

#include <algorithm>
#include <cstring>

// The byte shuffle that turns a stretch's symbols the right way round: chosen
// at run time on x86; in the web build, whose SSSE3 intrinsics are WebAssembly
// SIMD, always.
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define TORIVELA_HUFFMAN_SSSE3 1
#define TORIVELA_HUFFMAN_TARGET __attribute__((target("ssse3")))
#elif defined(__EMSCRIPTEN__) && defined(__SSSE3__)
#include <tmmintrin.h>
#define TORIVELA_HUFFMAN_SSSE3 1
#define TORIVELA_HUFFMAN_TARGET
#else
#define TORIVELA_HUFFMAN_SSSE3 0
#endif

namespace torivela {

namespace {

uint64_t LoadBigEndian64(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return __builtin_bswap64(word);
}

// Input bytes a round may read past the end of its last stretch. A step
// starts before that end and loads the 8 bytes at its position; each of its
// look-ups may be a code as long as the tree is deep, after which the step
// loads again at the position that code ends.
uint32_t RoundReadMargin(uint32_t maxCodeLength, int stepCodes) {
    return std::max<uint32_t>(16, (stepCodes * maxCodeLength + 7) / 8 + 8) + 1;
}

} // namespace

HuffmanDecoder::HuffmanDecoder(const uint8_t* input, uint32_t inputSize, uint32_t symbolCount,
                               uint32_t stretchBits)
    : input(input), inputSize(inputSize), symbolCount(symbolCount),
      stretchBits(std::clamp<uint32_t>(stretchBits, 16, MaxStretchBits)) {
    root = ReadTree(0);
    Fill(root, 0, 0);
    // As many codes a step as one 8-byte load surely holds (at least 57 bits).
    stepCodes = maxCodeLength <= 9 ? 6 : maxCodeLength <= 11 ? 5 : 4;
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

// Depths are at most 255: a path passes at most 255 internal nodes.
void HuffmanDecoder::NoteLeaf(uint16_t symbol, uint32_t depth) {
    maxCodeLength = std::max(maxCodeLength, depth);
    // A symbol at two depths has no one code length.
    if (codeLength[symbol] != 0 && codeLength[symbol] != depth) lengthsKnown = false;
    codeLength[symbol] = static_cast<uint8_t>(depth);
}

uint16_t HuffmanDecoder::ReadTree(uint32_t depth) {
    if (ReadBits(1) == 0) {
        const auto symbol = static_cast<uint16_t>(ReadBits(8));
        NoteLeaf(symbol, depth);
        return symbol;
    }
    // A tree of at most 256 leaves has at most 255 internal nodes (256-510);
    // a stream that asks for more is malformed and its node becomes a leaf.
    if (nextNode >= TreeSize) {
        malformed = true;
        NoteLeaf(0, depth);
        return 0;
    }
    uint16_t node = nextNode++;
    left[node] = ReadTree(depth + 1);
    right[node] = ReadTree(depth + 1);
    return node;
}

// Fills the entries of every bit pattern that starts with `code` (`depth`
// bits) and reaches `node`. The tree is full, so every entry is filled.
void HuffmanDecoder::Fill(uint16_t node, uint32_t code, int depth) {
    if (node < FirstInternalNode) {
        const int spare = LookupBits - depth;
        const auto entry = static_cast<uint16_t>(depth | node << 8);
        std::fill_n(lookup.begin() + (code << spare), size_t{1} << spare, entry);
        return;
    }
    if (depth == LookupBits) {
        lookup[code] = static_cast<uint16_t>(LongCode | node << 7);
        return;
    }
    Fill(left[node], code << 1, depth + 1);
    Fill(right[node], code << 1 | 1, depth + 1);
}

// The rest of a code longer than the table, bit by bit from the node its first
// LookupBits bits reach; `bitPos` moves past it. Children are always numbered
// above their parent, so every walk ends.
uint8_t HuffmanDecoder::DecodeLongCode(uint64_t& bitPos, uint32_t entry) const {
    bitPos += LookupBits;
    auto node = static_cast<uint16_t>(entry >> 7);
    while (node >= FirstInternalNode)
        node = (Peek(bitPos++) >> 63) ? right[node] : left[node];
    return static_cast<uint8_t>(node);
}

// Kept out of line: a step's registers stay free of the rare slow path.
__attribute__((noinline)) uint8_t HuffmanDecoder::LongCodeAt(uint64_t& bitPos,
                                                             uint32_t entry) const {
    return DecodeLongCode(bitPos, entry);
}

// One symbol from `bitPos`, which moves past it.
uint8_t HuffmanDecoder::DecodeOne(uint64_t& bitPos) const {
    const uint32_t e = lookup[Peek(bitPos) >> (64 - LookupBits)];
    if (e & LongCode) return DecodeLongCode(bitPos, e);
    bitPos += e & 0xFF;
    return static_cast<uint8_t>(e >> 8);
}

namespace {

// The 57 input bits from `bitPos` on, first bit highest, above a marker bit at
// bit 6 (zeros below it). Shifting the window left by the lengths of the
// codes taken moves the marker up by as many bits, so the lowest set bit tells
// how far the window has gone without adding up the lengths.
inline uint64_t Window(const uint8_t* in, uint64_t bitPos) {
    return ((LoadBigEndian64(in + (bitPos >> 3)) << (bitPos & 7)) & ~uint64_t{127}) | 64;
}

inline uint64_t Taken(uint64_t window) {
    return static_cast<uint64_t>(__builtin_ctzll(window) - 6);
}

// An entry as two bytes: its length byte, then its symbol byte. A stretch
// writes its symbols downwards from the top of its region, so the symbol lands
// at `at + 1` and the length byte below it is overwritten by the next symbol.
inline void Put(uint8_t* at, uint32_t entry) {
    const auto pair = static_cast<uint16_t>(entry);
    std::memcpy(at, &pair, 2);
}

// Copies the `n` bytes below `top` into `out` in the opposite order: out[0] =
// top[-1].
void CopyDownPlain(uint8_t* out, const uint8_t* top, uint32_t n) {
    for (; n >= 8; n -= 8, out += 8, top -= 8) {
        uint64_t word;
        std::memcpy(&word, top - 8, 8);
        word = __builtin_bswap64(word);
        std::memcpy(out, &word, 8);
    }
    while (n-- > 0)
        *out++ = *--top;
}

#if TORIVELA_HUFFMAN_SSSE3
// The same 16 bytes at a time with a byte shuffle.
TORIVELA_HUFFMAN_TARGET void CopyDownSsse3(uint8_t* out, const uint8_t* top, uint32_t n) {
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    for (; n >= 16; n -= 16, out += 16, top -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, reverse));
    }
    CopyDownPlain(out, top, n);
}

bool HasSsse3() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
#endif
}
#endif

void CopyDown(uint8_t* out, const uint8_t* top, uint32_t n) {
#if TORIVELA_HUFFMAN_SSSE3
    static const bool ssse3 = HasSsse3();
    if (ssse3) {
        CopyDownSsse3(out, top, n);
        return;
    }
#endif
    CopyDownPlain(out, top, n);
}

} // namespace

// `Codes` symbols from `pos`, which moves past them, written downwards below
// `top` (top[-1] first). Only used where its loads stay inside the input:
// their window holds the codes, at most 57 bits between two loads. With
// LongCodes false the tree holds no code longer than the table.
template <int Codes, bool LongCodes>
inline void HuffmanDecoder::Step(uint64_t& pos, uint8_t* top, const uint8_t* in,
                                 const uint16_t* table) const {
    uint64_t p = pos;
    uint64_t window = Window(in, p);
#pragma GCC unroll 8
    for (int r = 0; r < Codes; ++r) {
        const uint32_t e = table[window >> (64 - LookupBits)];
        if (LongCodes && __builtin_expect((e & LongCode) != 0, 0)) {
            p += Taken(window);
            top[-1 - r] = LongCodeAt(p, e);
            window = Window(in, p);
            continue;
        }
        Put(top - 2 - r, e);
        window <<= e & 63;
    }
    pos = p + Taken(window);
}

// A step of every stretch, their look-ups taken in turn from each stretch so
// that the processor always has independent ones at hand. Stretch k writes
// below top + k * Region.
template <int Codes, bool LongCodes>
inline void HuffmanDecoder::StepAll(uint64_t* pos, uint8_t* top, const uint8_t* in,
                                    const uint16_t* table) const {
    static_assert(Chains <= 8, "the unrolled loops below keep eight stretches in registers");
    uint64_t p[Chains];
    uint64_t window[Chains];
#pragma GCC unroll 8
    for (int k = 0; k < Chains; ++k) {
        p[k] = pos[k];
        window[k] = Window(in, p[k]);
    }
#pragma GCC unroll 8
    for (int r = 0; r < Codes; ++r) {
#pragma GCC unroll 8
        for (int k = 0; k < Chains; ++k) {
            const uint32_t e = table[window[k] >> (64 - LookupBits)];
            uint8_t* const at = top + static_cast<size_t>(k) * Region - 2 - r;
            if (LongCodes && __builtin_expect((e & LongCode) != 0, 0)) {
                p[k] += Taken(window[k]);
                at[1] = LongCodeAt(p[k], e);
                window[k] = Window(in, p[k]);
                continue;
            }
            Put(at, e);
            window[k] <<= e & 63;
        }
    }
#pragma GCC unroll 8
    for (int k = 0; k < Chains; ++k)
        pos[k] = p[k] + Taken(window[k]);
}

// The symbols starting in the next Chains stretches of `stretch` bits (and a
// few bits past them) into `out`; returns how many.
template <int Codes, bool LongCodes>
uint32_t HuffmanDecoder::DecodeRound(uint8_t* out, uint32_t stretch) {
    // Locals, not members: the byte stores may alias anything reached through
    // `this`.
    const uint8_t* const in = input;
    const uint16_t* const table = lookup.data();
    uint64_t pos[Chains];
    uint64_t stop[Chains];
    uint8_t* tops[Chains];
    uint32_t count[Chains];
    for (int k = 0; k < Chains; ++k) {
        pos[k] = bitPos + uint64_t{stretch} * static_cast<uint64_t>(k);
        stop[k] = pos[k] + stretch;
        tops[k] = stretches.get() + static_cast<size_t>(k + 1) * Region;
    }

    // All stretches step together while none can reach its end: a step takes
    // at most Codes * maxCodeLength bits.
    const uint64_t stepBits = uint64_t{Codes} * maxCodeLength;
    uint32_t n = 0;
    for (;;) {
        uint64_t slack = stop[0] - pos[0];
        bool open = pos[0] < stop[0];
        for (int k = 1; k < Chains; ++k) {
            open = open && pos[k] < stop[k];
            slack = std::min(slack, stop[k] - pos[k]);
        }
        if (!open) break;
        const uint64_t batch = (slack + stepBits - 1) / stepBits;
        for (uint64_t j = 0; j < batch; ++j, n += Codes)
            StepAll<Codes, LongCodes>(pos, tops[0] - n, in, table);
    }
    // Then each stretch on to its end.
    for (int k = 0; k < Chains; ++k)
        count[k] = n;
    for (bool any = true; any;) {
        any = false;
        for (int k = 0; k < Chains; ++k) {
            if (pos[k] >= stop[k]) continue;
            Step<Codes, LongCodes>(pos[k], tops[k] - count[k], in, table);
            count[k] += Codes;
            any = true;
        }
    }

    // Join: step the true decoding on from where the stretch before ended and
    // the next stretch's decoding on from its guessed start until they meet.
    CopyDown(out, tops[0], count[0]);
    uint8_t* o = out + count[0];
    uint64_t truePos = pos[0];
    for (int k = 1; k < Chains; ++k) {
        uint64_t guessedPos = stop[k - 1];
        uint32_t skipped = 0;
        while (truePos != guessedPos && truePos < stop[k]) {
            if (truePos < guessedPos) {
                *o++ = DecodeOne(truePos);
            } else if (lengthsKnown) {
                // The stretch's own symbols tell where its codes end.
                guessedPos += codeLength[tops[k][-1 - static_cast<int64_t>(skipped++)]];
            } else {
                DecodeOne(guessedPos);
                ++skipped;
            }
        }
        // Not in step by the stretch's end: the true decoding went through it.
        if (truePos != guessedPos) continue;
        const uint32_t rest = count[k] - skipped;
        CopyDown(o, tops[k] - skipped, rest);
        o += rest;
        truePos = pos[k];
    }
    bitPos = truePos;
    return static_cast<uint32_t>(o - out);
}

// Exactly `n` symbols from `bitPos` on.
uint32_t HuffmanDecoder::DecodePlain(uint8_t* out, uint32_t n) {
    uint64_t p = bitPos;
    for (uint32_t o = 0; o < n; ++o)
        out[o] = DecodeOne(p);
    bitPos = p;
    return n;
}

// The stretch length of the next round, or 0 where none fits: a round's loads
// stay inside the input, and its stretches hold not much more than the
// remaining symbols can take.
uint32_t HuffmanDecoder::RoundStretch(uint32_t remaining) const {
    // A one-leaf tree takes no bits per symbol, so it has no stretches.
    if (root < FirstInternalNode || remaining < 256) return 0;
    const uint32_t margin = RoundReadMargin(maxCodeLength, stepCodes);
    if (inputSize <= margin) return 0;
    const uint64_t end = uint64_t{inputSize - margin} * 8;
    if (end <= bitPos) return 0;
    const uint64_t room = (end - bitPos) / Chains;
    const uint64_t needed = (uint64_t{remaining} * maxCodeLength + Chains - 1) / Chains;
    const uint64_t stretch = std::min({uint64_t{stretchBits}, room, needed});
    return stretch >= std::min(MinStretchBits, stretchBits) ? static_cast<uint32_t>(stretch) : 0;
}

void HuffmanDecoder::FillBlock() {
    blockPos = 0;
    blockSize = 0;
    const uint32_t remaining = symbolCount - decodedCount;
    if (remaining == 0) return;
    const uint32_t stretch = RoundStretch(remaining);
    if (!block) {
        // Rounds only get shorter, so a first block without one never needs
        // the room of a round.
        blockCapacity = PlainBlock;
        if (stretch != 0) {
            // Each code takes at least one bit, and the last stretch runs on
            // past its end by at most a step of the longest codes.
            blockCapacity = std::max(blockCapacity, Chains * stretchBits +
                                                        MaxStepCodes * maxCodeLength + 64);
            stretches.reset(new uint8_t[static_cast<size_t>(Chains) * Region]);
        }
        block.reset(new uint8_t[blockCapacity]);
    }
    if (stretch != 0) {
        uint32_t n;
        switch (stepCodes) {
        case 6:
            n = DecodeRound<6, false>(block.get(), stretch);
            break;
        case 5:
            n = DecodeRound<5, false>(block.get(), stretch);
            break;
        default:
            n = maxCodeLength > LookupBits ? DecodeRound<4, true>(block.get(), stretch)
                                           : DecodeRound<4, false>(block.get(), stretch);
        }
        blockSize = std::min(n, remaining);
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
