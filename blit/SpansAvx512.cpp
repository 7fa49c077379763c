// The vector blend spans in AVX-512 (BW): thirty-two pixels per register, and
// lane masks in mask registers. Only this file is compiled for AVX-512 (by the
// target pragma below, after every header); BlitPath picks it at run time
// where the processor has AVX-512BW.
#include "blit/BlendRules.h"
#include "blit/VectorSpans.h"

#ifdef TORIVELA_BLIT_AVX512

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif

namespace torivela::avx512 {

using Vec = __m512i;
using Mask = __mmask32;
constexpr int32_t Lanes = 32;

inline Vec Zero() {
    return _mm512_setzero_si512();
}
inline Vec Splat(uint32_t v) {
    return _mm512_set1_epi16(static_cast<short>(v & 0xFFFF));
}
// Pixels loaded once into a register: the compiler would otherwise fold the
// load into each instruction that reads them, loading them again for each.
inline Vec Load(const uint16_t* p) {
    Vec v = _mm512_loadu_si512(p);
    asm("" : "+v"(v));
    return v;
}
inline void Store(uint16_t* p, Vec v) {
    _mm512_storeu_si512(p, v);
}
// Each of the Lanes pixels at p twice: the first half of them, then the
// second, through one word permutation each (lane i takes pixel i / 2 of its
// half).
struct Doubled {
    Vec low, high;
};
inline Doubled LoadDoubled(const uint16_t* p) {
    const Vec lowIndex = _mm512_set_epi16(15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8,
                                          8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
    const Vec highIndex =
        _mm512_set_epi16(31, 31, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24, 23, 23, 22,
                         22, 21, 21, 20, 20, 19, 19, 18, 18, 17, 17, 16, 16);
    const Vec v = Load(p);
    return {_mm512_permutexvar_epi16(lowIndex, v), _mm512_permutexvar_epi16(highIndex, v)};
}
inline Vec And(Vec a, Vec b) {
    return _mm512_and_si512(a, b);
}
// The lanes of b where the mask is set, 0 elsewhere.
inline Vec And(Mask mask, Vec b) {
    return _mm512_maskz_mov_epi16(mask, b);
}
inline Vec Or(Vec a, Vec b) {
    return _mm512_or_si512(a, b);
}
inline Vec Xor(Vec a, Vec b) {
    return _mm512_xor_si512(a, b);
}
// (GCC 12's _mm512_andnot_si512 warns of an undefined operand of its own.)
inline Vec AndNot(Vec mask, Vec b) {
    return _mm512_ternarylogic_epi32(mask, b, b, 0x0C);
}
inline Vec Select(Mask mask, Vec a, Vec b) {
    return _mm512_mask_blend_epi16(mask, b, a);
}
// (a XOR b) AND m.
inline Vec XorAnd(Vec a, Vec b, Vec m) {
    return _mm512_ternarylogic_epi32(a, b, m, 0x28);
}
inline Vec Or3(Vec a, Vec b, Vec c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0xFE);
}
inline Vec Add(Vec a, Vec b) {
    return _mm512_add_epi16(a, b);
}
inline Vec Sub(Vec a, Vec b) {
    return _mm512_sub_epi16(a, b);
}
inline Mask CmpEq(Vec a, Vec b) {
    return _mm512_cmpeq_epi16_mask(a, b);
}
inline Vec MulLo(Vec a, Vec b) {
    return _mm512_mullo_epi16(a, b);
}
inline Vec Avg(Vec a, Vec b) {
    return _mm512_avg_epu16(a, b);
}
inline Vec AddSatU8(Vec a, Vec b) {
    return _mm512_adds_epu8(a, b);
}
inline Vec SubSatU8(Vec a, Vec b) {
    return _mm512_subs_epu8(a, b);
}
inline Vec SubSatU16(Vec a, Vec b) {
    return _mm512_subs_epu16(a, b);
}
// Signed 16-bit maximum.
inline Vec MaxS16(Vec a, Vec b) {
    return _mm512_max_epi16(a, b);
}
inline Vec MulHiU(Vec a, Vec b) {
    return _mm512_mulhi_epu16(a, b);
}
template <int N> inline Vec ShiftRightU(Vec a) {
    return _mm512_srli_epi16(a, N);
}

// The last n < Lanes pixels of a span in one step, through masked loads and
// stores: lanes past the end are neither read nor written.
constexpr bool MaskedTail = true;
template <class K>
void TailStep(uint16_t* d, const uint16_t* s, int32_t n, const K& kernel, bool readsSource) {
    const Mask lanes = static_cast<Mask>((1u << n) - 1);
    const Vec source = readsSource ? _mm512_maskz_loadu_epi16(lanes, s) : Zero();
    _mm512_mask_storeu_epi16(d, lanes, kernel(source, _mm512_maskz_loadu_epi16(lanes, d)));
}

#include "blit/VectorKernels.inl"

} // namespace torivela::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
