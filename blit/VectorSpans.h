// The span loops of the rules with a vector form, one set per instruction set
// (VectorKernels.inl, compiled in SpansSse2.cpp, SpansAvx2.cpp and SpansAvx512.cpp).
#pragma once

#include "blit/BlitPath.h"

#include <cstdint>

namespace torivela {

#ifdef TORIVELA_BLIT_SSE2
namespace sse2 {
// Only declared here: the bodies are compiled in the Spans files, so a rule type not instantiated
// there compiles at the call but fails to link.
template <class Rule> void Span(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule);
template <class Rule>
void SpanRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows, int32_t sx,
              int32_t h, int32_t n, uint16_t* reversed, const Rule& rule);
// n counts source pixels, so a row fills 2 * n destination pixels. rowOf gives the source row for
// each of the h destination rows, and may repeat one.
template <class Rule>
void SpanDoubledRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows,
                     const int32_t* rowOf, int32_t sx, int32_t h, int32_t n, const Rule& rule);
} // namespace sse2
#endif

#ifdef TORIVELA_BLIT_AVX2
namespace avx2 {
// Call only once the processor is known to have AVX2, or it stops on an illegal instruction. With
// 16 lanes, n = 37 leaves a tail of 5 single pixels.
template <class Rule> void Span(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule);
template <class Rule>
void SpanRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows, int32_t sx,
              int32_t h, int32_t n, uint16_t* reversed, const Rule& rule);
template <class Rule>
void SpanDoubledRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows,
                     const int32_t* rowOf, int32_t sx, int32_t h, int32_t n, const Rule& rule);
} // namespace avx2
#endif

#ifdef TORIVELA_BLIT_AVX512
namespace avx512 {
// Needs AVX-512BW at run time. The tail is one masked step: n = 37 leaves 5 pixels, mask (1 << 5)
// - 1 = 31.
template <class Rule> void Span(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule);
template <class Rule>
void SpanRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows, int32_t sx,
              int32_t h, int32_t n, uint16_t* reversed, const Rule& rule);
template <class Rule>
void SpanDoubledRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows,
                     const int32_t* rowOf, int32_t sx, int32_t h, int32_t n, const Rule& rule);
} // namespace avx512
#endif

} // namespace torivela
