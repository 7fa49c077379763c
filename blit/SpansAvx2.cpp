// The vector blend spans in AVX2: sixteen pixels per register. Only this file is
// compiled for AVX2 (by the target pragma below, after every header), so the
// program still runs on processors without it; BlitPath picks it at run time.
#include "blit/BlendRules.h"
#include "blit/VectorSpans.h"

#ifdef TORIVELA_BLIT_AVX2

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace torivela::avx2 {

using Vec = __m256i;
constexpr int32_t Lanes = 16;

inline Vec Zero() {
    return _mm256_setzero_si256();
}
inline Vec Splat(uint32_t v) {
    return _mm256_set1_epi16(static_cast<short>(v & 0xFFFF));
}
// Pixels loaded once into a register: the compiler would otherwise fold the
// load into each instruction that reads them, loading them again for each.
inline Vec Load(const uint16_t* p) {
    Vec v = _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
    asm("" : "+x"(v));
    return v;
}
inline void Store(uint16_t* p, Vec v) {
    _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v);
}
// Each of the Lanes pixels at p twice: the first half of them, then the
// second. Each half is loaded into both 128-bit lanes (a load, no shuffle),
// and one byte shuffle doubles four pixels into each lane.
struct Doubled {
    Vec low, high;
};
inline Doubled LoadDoubled(const uint16_t* p) {
    const Vec twice = _mm256_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9, 8, 9,
                                       10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15);
    const Vec low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const Vec high =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    return {_mm256_shuffle_epi8(low, twice), _mm256_shuffle_epi8(high, twice)};
}
inline Vec And(Vec a, Vec b) {
    return _mm256_and_si256(a, b);
}
inline Vec Or(Vec a, Vec b) {
    return _mm256_or_si256(a, b);
}
inline Vec Xor(Vec a, Vec b) {
    return _mm256_xor_si256(a, b);
}
inline Vec AndNot(Vec mask, Vec b) {
    return _mm256_andnot_si256(mask, b);
}
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm256_blendv_epi8(b, a, mask);
}
// (a XOR b) AND m.
inline Vec XorAnd(Vec a, Vec b, Vec m) {
    return _mm256_and_si256(_mm256_xor_si256(a, b), m);
}
inline Vec Or3(Vec a, Vec b, Vec c) {
    return _mm256_or_si256(_mm256_or_si256(a, b), c);
}
inline Vec Add(Vec a, Vec b) {
    return _mm256_add_epi16(a, b);
}
inline Vec Sub(Vec a, Vec b) {
    return _mm256_sub_epi16(a, b);
}
inline Vec CmpEq(Vec a, Vec b) {
    return _mm256_cmpeq_epi16(a, b);
}
inline Vec MulLo(Vec a, Vec b) {
    return _mm256_mullo_epi16(a, b);
}
inline Vec Avg(Vec a, Vec b) {
    return _mm256_avg_epu16(a, b);
}
inline Vec AddSatU8(Vec a, Vec b) {
    return _mm256_adds_epu8(a, b);
}
inline Vec SubSatU8(Vec a, Vec b) {
    return _mm256_subs_epu8(a, b);
}
inline Vec SubSatU16(Vec a, Vec b) {
    return _mm256_subs_epu16(a, b);
}
// Signed 16-bit maximum.
inline Vec MaxS16(Vec a, Vec b) {
    return _mm256_max_epi16(a, b);
}
inline Vec MulHiU(Vec a, Vec b) {
    return _mm256_mulhi_epu16(a, b);
}
template <int N> inline Vec ShiftRightU(Vec a) {
    return _mm256_srli_epi16(a, N);
}

// Span tails go pixel by pixel.
constexpr bool MaskedTail = false;

#include "blit/VectorKernels.inl"

} // namespace torivela::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
