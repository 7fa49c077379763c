// SSE2 forms of the packed pixel arithmetic, eight pixels per register in
// 16-bit lanes. Each gives exactly the low 16 bits of its scalar form in
// PixelOps.h; the one bit the 32-bit forms keep beyond 16 bits (the carry out
// of red in 5-6-5) is rebuilt from the lane's unsigned overflow.
#pragma once

#if defined(__SSE2__)
#define TORIVELA_BLIT_SSE2 1

#include "blit/PixelOps.h"

#include <emmintrin.h>

namespace torivela::simd {

using Vec = __m128i;

inline Vec Splat(uint32_t v) {
    return _mm_set1_epi16(static_cast<short>(v & 0xFFFF));
}
inline Vec Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
}
inline void Store(uint16_t* p, Vec v) {
    _mm_storeu_si128(reinterpret_cast<Vec*>(p), v);
}

// Lanes of mask take a, the others b.
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
inline Vec IsZero(Vec v) {
    return _mm_cmpeq_epi16(v, _mm_setzero_si128());
}

struct VectorMasks {
    Vec lowBitClear, carry, half, topBit, green, redBlue, channels;
    // 0x0800 in 5-6-5 (carry bit 16 shifted down by 5), 0 in 5-5-5.
    Vec redCarry;

    explicit VectorMasks(const BlendMasks& m)
        : lowBitClear(Splat(m.lowBitClear)), carry(Splat(m.carry)), half(Splat(m.half)),
          topBit(Splat(m.topBit)), green(Splat(m.green)), redBlue(Splat(m.redBlue)),
          channels(Splat(m.redBlue | m.green)), redCarry(Splat((m.carry >> 16) ? 0x0800 : 0)) {}
};

// k = ((x AND L) + (y << 1)) AND K of the 32-bit saturating forms, with
// x = a XOR b and y = a AND b (NOT a in place of a when subtracting): its low
// 16 bits, and k >> 5 with the bit that came from above 16 bits.
struct Carries {
    Vec k, k5;
};

inline Carries CarriesOf(Vec x, Vec y, const VectorMasks& m) {
    Vec lo = _mm_and_si128(x, m.lowBitClear);
    Vec hi = _mm_slli_epi16(y, 1);
    // Both addends are even (L clears bit 0), so the rounding average is the
    // 17-bit sum shifted right by one: bit 15 holds the carry out of 16 bits.
    Vec halfSum = _mm_avg_epu16(lo, hi);
    Vec k = _mm_and_si128(_mm_slli_epi16(halfSum, 1), m.carry);
    // Bit 16 of the 32-bit sum: that carry, flipped by y's top bit (bit 16 of y << 1).
    Vec bit16 = _mm_srai_epi16(_mm_xor_si128(halfSum, y), 15);
    return {k, _mm_or_si128(_mm_srli_epi16(k, 5), _mm_and_si128(bit16, m.redCarry))};
}

inline Vec SatAdd(Vec a, Vec b, const VectorMasks& m) {
    Carries c = CarriesOf(_mm_xor_si128(a, b), _mm_and_si128(a, b), m);
    Vec sat = _mm_xor_si128(_mm_add_epi16(c.k5, m.half), m.half);
    return _mm_or_si128(_mm_sub_epi16(_mm_add_epi16(a, b), sat), sat);
}

inline Vec SatSub(Vec a, Vec b, const VectorMasks& m) {
    Vec n = _mm_xor_si128(a, _mm_cmpeq_epi16(a, a));
    Carries c = CarriesOf(_mm_xor_si128(n, b), _mm_and_si128(n, b), m);
    Vec keep = _mm_xor_si128(_mm_add_epi16(c.k5, m.half), m.topBit);
    return _mm_and_si128(_mm_add_epi16(_mm_sub_epi16(a, b), c.k), keep);
}

inline Vec HalfMix(Vec a, Vec b, const VectorMasks& m) {
    return _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(a, 1), m.half),
                         _mm_and_si128(_mm_srli_epi16(b, 1), m.half));
}

// Weighting by w/32 for 0 <= w <= 32: each channel field through the high half
// of a 16 x 16 product with w << 11, which equals the scalar form's shifts and
// masks for every channel. w = 32, whose factor does not fit, keeps the fields
// whole; only rules built with MayBeWhole pay for that case.
struct VectorWeight {
    Vec factor, whole;
    static bool Fits(int32_t weight) { return weight >= 0 && weight <= 32; }
    explicit VectorWeight(int32_t weight)
        : factor(Splat(weight < 32 ? static_cast<uint32_t>(weight) << 11 : 0)),
          whole(Splat(weight == 32 ? 0xFFFF : 0)) {}
};

template <bool MayBeWhole> inline Vec Scale(Vec p, const VectorWeight& w, const VectorMasks& m) {
    Vec rb = _mm_and_si128(p, m.redBlue), g = _mm_and_si128(p, m.green);
    Vec srb = _mm_mulhi_epu16(rb, w.factor), sg = _mm_mulhi_epu16(g, w.factor);
    if constexpr (MayBeWhole) {
        srb = _mm_add_epi16(srb, _mm_and_si128(rb, w.whole));
        sg = _mm_add_epi16(sg, _mm_and_si128(g, w.whole));
    }
    return _mm_or_si128(_mm_and_si128(srb, m.redBlue), _mm_and_si128(sg, m.green));
}

} // namespace torivela::simd

#endif
