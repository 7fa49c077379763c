// The row loops every blend runs through: one span of a row with a rule (on
// the active path: vector registers, then the rest pixel by pixel), and the
// clipped rectangle walk of same-size draws, plain or mirrored.
#pragma once

#include "blit/BlendRules.h"
#include "blit/BlitPath.h"
#include "blit/VectorSpans.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace torivela {

// The per-pixel loop: the only one for rules without a vector form, and the
// portable path of the others.
template <class Rule>
inline void PortableSpan(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = rule.Pixel(s[i], d[i], i);
}

template <class Rule>
inline void BlendSpan(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule) {
    if constexpr (Rule::IsPlainCopy) {
        std::memmove(d, s, static_cast<size_t>(n) * sizeof(uint16_t));
        return;
    }
    if constexpr (Rule::HasVector) {
        switch (ActiveBlitPath()) {
#ifdef TORIVELA_BLIT_AVX512
        case BlitPath::Avx512:
            avx512::Span(d, s, n, rule);
            return;
#endif
#ifdef TORIVELA_BLIT_AVX2
        case BlitPath::Avx2:
            avx2::Span(d, s, n, rule);
            return;
#endif
#ifdef TORIVELA_BLIT_SSE2
        case BlitPath::Sse2:
            sse2::Span(d, s, n, rule);
            return;
#endif
        default:
            break;
        }
    }
    PortableSpan(d, s, n, rule);
}

// Rules whose doubled spans run in vector registers.
template <class Rule>
constexpr bool HasDoubledVector =
    Rule::HasVector && !Rule::IsPlainCopy && !Rule::UsesPosition && !requires {
    typename Rule::FillOnly;
};

// The h rows of a stretch to twice the width: row j shows source row
// sRows[rowOf[j]] from column sx, n pixels each twice, at dRows[j] + dx. On a
// vector path, without a widened copy of each row; false (nothing done) where
// the rule or the path has no such loop.
template <class Rule>
inline bool BlendRowsDoubled(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows,
                             const int32_t* rowOf, int32_t sx, int32_t h, int32_t n,
                             const Rule& rule) {
    if constexpr (HasDoubledVector<Rule>) {
        switch (ActiveBlitPath()) {
#ifdef TORIVELA_BLIT_AVX512
        case BlitPath::Avx512:
            avx512::SpanDoubledRows(dRows, dx, sRows, rowOf, sx, h, n, rule);
            return true;
#endif
#ifdef TORIVELA_BLIT_AVX2
        case BlitPath::Avx2:
            avx2::SpanDoubledRows(dRows, dx, sRows, rowOf, sx, h, n, rule);
            return true;
#endif
#ifdef TORIVELA_BLIT_SSE2
        case BlitPath::Sse2:
            sse2::SpanDoubledRows(dRows, dx, sRows, rowOf, sx, h, n, rule);
            return true;
#endif
        default:
            break;
        }
    }
    return false;
}

// A same-size draw after clipping: destination (dx, dy), source (sx, sy),
// w x h pixels; mirrored draws read each source row right to left.
struct BlitJob {
    const uint16_t* const* srcRows;
    uint16_t* const* dstRows;
    int32_t dx, dy, sx, sy, w, h;
    bool mirror;
};

// Scratch buffers kept for reuse across calls: one per thread, except in the
// web build, which has one thread and whose linker refuses thread-local
// storage beside the bulk-memory instructions it is built with.
#if defined(__EMSCRIPTEN__)
#define TORIVELA_SCRATCH static
#else
#define TORIVELA_SCRATCH thread_local
#endif

// Scratch row for reversed or gathered source pixels, reused across calls.
inline std::vector<uint16_t>& ScratchRow(size_t n) {
    TORIVELA_SCRATCH std::vector<uint16_t> row;
    if (row.size() < n) row.resize(n);
    return row;
}

// Whether rows first..first+h-1 of a row table follow each other w pixels apart,
// so that the whole rectangle is one run of memory.
inline bool RowsAreOneRun(const uint16_t* const* rows, int32_t first, int32_t h, int32_t w) {
    return h == 1 || (rows[first + 1] - rows[first] == w &&
                      rows[first + h - 1] - rows[first] == static_cast<ptrdiff_t>(h - 1) * w);
}

// Whether n pixels from a and n pixels from b share no memory.
inline bool Apart(const uint16_t* a, const uint16_t* b, size_t n) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x + n * sizeof(uint16_t) <= y || y + n * sizeof(uint16_t) <= x;
}

// Rules whose spans of many rows run in vector registers with one kernel.
template <class Rule>
constexpr bool HasRowsVector = Rule::HasVector && !Rule::IsPlainCopy && !Rule::UsesPosition;

// The rows of a draw on a vector path (mirrored ones reversed into
// `reversed`, a scratch row); false (nothing done) where the path has no such loop.
template <class Rule>
inline bool BlendRows(const BlitJob& job, uint16_t* reversed, const Rule& rule) {
    switch (ActiveBlitPath()) {
#ifdef TORIVELA_BLIT_AVX512
    case BlitPath::Avx512:
        avx512::SpanRows(job.dstRows + job.dy, job.dx, job.srcRows + job.sy, job.sx, job.h, job.w,
                         reversed, rule);
        return true;
#endif
#ifdef TORIVELA_BLIT_AVX2
    case BlitPath::Avx2:
        avx2::SpanRows(job.dstRows + job.dy, job.dx, job.srcRows + job.sy, job.sx, job.h, job.w,
                       reversed, rule);
        return true;
#endif
#ifdef TORIVELA_BLIT_SSE2
    case BlitPath::Sse2:
        sse2::SpanRows(job.dstRows + job.dy, job.dx, job.srcRows + job.sy, job.sx, job.h, job.w,
                       reversed, rule);
        return true;
#endif
    default:
        return false;
    }
}

template <class Rule> void RunRows(const BlitJob& job, Rule rule) {
    if constexpr (!Rule::UsesPosition) {
        // Whole-width draws between same-width surfaces blend one block; a
        // blend reads what it writes, so only where the source and the
        // destination do not overlap (a block copy moves like memmove, as
        // before).
        if (!job.mirror && RowsAreOneRun(job.srcRows, job.sy, job.h, job.w) &&
            RowsAreOneRun(job.dstRows, job.dy, job.h, job.w)) {
            uint16_t* d = job.dstRows[job.dy] + job.dx;
            const uint16_t* s = job.srcRows[job.sy] + job.sx;
            const auto n = static_cast<size_t>(job.w) * static_cast<size_t>(job.h);
            if (Rule::IsPlainCopy || Apart(d, s, n)) {
                BlendSpan(d, s, static_cast<int32_t>(n), rule);
                return;
            }
        }
    }
    uint16_t* reversed = job.mirror ? ScratchRow(static_cast<size_t>(job.w)).data() : nullptr;
    if constexpr (HasRowsVector<Rule>) {
        if (BlendRows(job, reversed, rule)) return;
    }
    for (int32_t j = 0; j < job.h; ++j) {
        const uint16_t* s = job.srcRows[job.sy + j] + job.sx;
        if (job.mirror) {
            for (int32_t i = 0; i < job.w; ++i)
                reversed[i] = s[job.w - 1 - i];
            s = reversed;
        }
        rule.BeginRow(j);
        BlendSpan(job.dstRows[job.dy + j] + job.dx, s, job.w, rule);
    }
}

} // namespace torivela
