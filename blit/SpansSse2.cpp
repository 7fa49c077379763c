// The vector blend spans in SSE2: eight pixels per register.
#include "blit/BlendRules.h"
#include "blit/VectorSpans.h"

#ifdef TORIVELA_BLIT_SSE2

#include <emmintrin.h>

namespace torivela::sse2 {

using Vec = __m128i;
// VectorKernels.inl is included inside this namespace below, so these helpers must keep the names
// and meanings of those in avx2.
constexpr int32_t Lanes = 8;

inline Vec Zero() {
    return _mm_setzero_si128();
}
inline Vec Splat(uint32_t v) {
    return _mm_set1_epi16(static_cast<short>(v & 0xFFFF));
}
// Pixels loaded once into a register: the compiler would otherwise fold the
// load into each instruction that reads them, loading them again for each.
inline Vec Load(const uint16_t* p) {
    Vec v = _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(v));
#endif
    return v;
}
inline void Store(uint16_t* p, Vec v) {
    _mm_storeu_si128(reinterpret_cast<Vec*>(p), v);
}
// Each of the Lanes pixels at p twice: the first half of them, then the second.
struct Doubled {
    Vec low, high;
};
inline Doubled LoadDoubled(const uint16_t* p) {
    Vec v = Load(p);
    return {_mm_unpacklo_epi16(v, v), _mm_unpackhi_epi16(v, v)};
}
inline Vec And(Vec a, Vec b) {
    return _mm_and_si128(a, b);
}
inline Vec Or(Vec a, Vec b) {
    return _mm_or_si128(a, b);
}
inline Vec Xor(Vec a, Vec b) {
    return _mm_xor_si128(a, b);
}
inline Vec AndNot(Vec mask, Vec b) {
    return _mm_andnot_si128(mask, b);
}
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
// (a XOR b) AND m.
inline Vec XorAnd(Vec a, Vec b, Vec m) {
    return _mm_and_si128(_mm_xor_si128(a, b), m);
}
inline Vec Or3(Vec a, Vec b, Vec c) {
    return _mm_or_si128(_mm_or_si128(a, b), c);
}
inline Vec Add(Vec a, Vec b) {
    return _mm_add_epi16(a, b);
}
inline Vec Sub(Vec a, Vec b) {
    return _mm_sub_epi16(a, b);
}
inline Vec CmpEq(Vec a, Vec b) {
    return _mm_cmpeq_epi16(a, b);
}
inline Vec MulLo(Vec a, Vec b) {
    return _mm_mullo_epi16(a, b);
}
inline Vec Avg(Vec a, Vec b) {
    return _mm_avg_epu16(a, b);
}
inline Vec AddSatU8(Vec a, Vec b) {
    return _mm_adds_epu8(a, b);
}
inline Vec SubSatU8(Vec a, Vec b) {
    return _mm_subs_epu8(a, b);
}
inline Vec SubSatU16(Vec a, Vec b) {
    return _mm_subs_epu16(a, b);
}
// Signed 16-bit maximum.
inline Vec MaxS16(Vec a, Vec b) {
    return _mm_max_epi16(a, b);
}
inline Vec MulHiU(Vec a, Vec b) {
    return _mm_mulhi_epu16(a, b);
}
template <int N> inline Vec ShiftRightU(Vec a) {
    return _mm_srli_epi16(a, N);
}

// Span tails go pixel by pixel.
constexpr bool MaskedTail = false;

#include "blit/VectorKernels.inl"

} // namespace torivela::sse2

#endif
