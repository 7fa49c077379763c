// Stretched drawing: clipping, the nearest-pixel column and row tables, and the
// per-mode rules of stretched draws.
#include "blit/BlendMode.h"
#include "blit/BlitClip.h"
#include "blit/DitherTable.h"
#include "blit/SpanLoop.h"
#include "display/Surface.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#ifdef TORIVELA_BLIT_SSE2
#include <emmintrin.h>
#endif

namespace torivela {

namespace {

// For each of n destination positions the source position it reads: the source
// advances by size / n per destination step, carrying the remainder (kept
// below n, so each step is the quotient or one more). Written into `table`,
// kept across calls.
const int32_t* NearestTable(std::vector<int32_t>& table, int32_t start, int32_t size, int32_t n,
                            bool reversed) {
    if (table.size() < static_cast<size_t>(n)) table.resize(static_cast<size_t>(n));
    const int32_t sign = reversed ? -1 : 1;
    int32_t pos = start;
    // n a whole multiple of size (a stretch to a whole number of times the
    // size, or the same size): each position that many times in a row.
    if (size > 0 && n % size == 0) {
        const int32_t times = n / size;
        int32_t* out = table.data();
        for (int32_t p = 0; p < size; ++p, pos += sign)
            for (int32_t t = 0; t < times; ++t)
                *out++ = pos;
        return table.data();
    }
    const int32_t quotient = size / n, remainder = size % n;
    int32_t acc = 0;
    for (int32_t i = 0; i < n; ++i) {
        table[i] = pos;
        acc += remainder;
        int32_t steps = quotient;
        if (acc >= n) {
            acc -= n;
            ++steps;
        }
        pos += sign * steps;
    }
    return table.data();
}

// How a source row becomes a row of destination width: as it is (same width,
// not mirrored), each pixel twice (double width, not mirrored), or through the
// column table.
enum class Widening { None, Double, Table };

struct StretchJob {
    const uint16_t* const* srcRows;
    uint16_t* const* dstRows;
    StretchRegion r;
    const int32_t* columns; // null unless Widening::Table
    const int32_t* rows;
    Widening widening;
    bool sameSurface;
};

void DoubleRow(uint16_t* out, const uint16_t* s, int32_t n) {
    int32_t k = 0;
#ifdef TORIVELA_BLIT_SSE2
    for (; k + 8 <= n; k += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi16(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 8), _mm_unpackhi_epi16(v, v));
    }
#endif
    for (; k < n; ++k)
        out[2 * k] = out[2 * k + 1] = s[k];
}

// Widens each source row (once per distinct source row) and blends it as one
// span.
template <class Rule> void RunStretched(const StretchJob& job, Rule rule) {
    // Doubled straight from the source rows where a source row cannot be one
    // being written, a source row shown twice in a row read once for both.
    if (job.widening == Widening::Double && !job.sameSurface &&
        BlendRowsDoubled(job.dstRows + job.r.dy, job.r.dx, job.srcRows, job.rows, job.r.sx,
                         job.r.dh, job.r.sw, rule)) {
        return;
    }
    const int32_t dw = job.r.dw;
    uint16_t* widened = ScratchRow(static_cast<size_t>(dw)).data();
    const int32_t* columns = job.columns;
    int32_t widenedRow = -1;
    for (int32_t j = 0; j < job.r.dh; ++j) {
        const int32_t sourceRow = job.rows[j];
        const uint16_t* s = job.srcRows[sourceRow];
        rule.BeginRow(j);
        uint16_t* d = job.dstRows[job.r.dy + j] + job.r.dx;
        if (job.widening == Widening::None) {
            s += job.r.sx;
        } else {
            if (sourceRow != widenedRow || job.sameSurface) {
                if (job.widening == Widening::Double) {
                    DoubleRow(widened, s + job.r.sx, job.r.sw);
                } else {
                    for (int32_t i = 0; i < dw; ++i)
                        widened[i] = s[columns[i]];
                }
                widenedRow = sourceRow;
            }
            s = widened;
        }
        BlendSpan(d, s, dw, rule);
    }
}

struct StretchModeJob {
    const StretchJob& job;
    int32_t alpha;
    bool key;
    const PixelFormat& format;
    BlendMasks masks;
};

template <template <bool> class Rule, class... Args>
void RunKeyed(const StretchModeJob& m, Args... args) {
    if (m.key) {
        RunStretched(m.job, Rule<true>(m.masks, args...));
    } else {
        RunStretched(m.job, Rule<false>(m.masks, args...));
    }
}

template <bool Keyed> using AddRule = rules::AddSubtract<Keyed, false>;
template <bool Keyed> using SubtractRule = rules::AddSubtract<Keyed, true>;
template <bool Keyed> using BrightenRule = rules::ColourOperand<Keyed, false>;
template <bool Keyed> using DarkenRule = rules::ColourOperand<Keyed, true>;

using Routine = void (*)(const StretchModeJob&);

// Stretched draws have no zero or white shortcut for Darken and Brighten, dither
// instead of Checker, take CheckerSilhouette's parity from the destination
// column, and draw nothing for AlphaChanged.
constexpr std::array<Routine, BlendMode::Count> Routines = {
    /* 0 Copy */
    [](const StretchModeJob& m) {
        if (m.key) {
            RunStretched(m.job, rules::KeyedCopy{});
        } else {
            RunStretched(m.job, rules::PlainCopy{});
        }
    },
    /* 1 Silhouette */
    [](const StretchModeJob& m) {
        RunStretched(m.job, rules::Silhouette(static_cast<uint32_t>(m.alpha)));
    },
    /* 2 Darken */
    [](const StretchModeJob& m) {
        RunKeyed<DarkenRule>(m, uint32_t{GreyPixel(255 - std::min(m.alpha, 255))});
    },
    /* 3 Brighten */
    [](const StretchModeJob& m) {
        RunKeyed<BrightenRule>(m, uint32_t{GreyPixel(std::min(m.alpha, 255))});
    },
    /* 4 Alpha */
    [](const StretchModeJob& m) {
        if (rules::AlphaNeedsWholeWeights(m.alpha)) {
            RunKeyed<rules::AlphaAny>(m, m.alpha);
        } else {
            RunKeyed<rules::AlphaBetween>(m, m.alpha);
        }
    },
    /* 5 AlphaChanged */ nullptr,
    /* 6 Checker */
    [](const StretchModeJob& m) {
        RunStretched(m.job, rules::Dither(DitherPatternFor(m.alpha >> 4), m.job.r.dx, m.job.r.dy));
    },
    /* 7 Half */ [](const StretchModeJob& m) { RunKeyed<rules::Half>(m); },
    /* 8 CheckerSilhouette */
    [](const StretchModeJob& m) {
        RunStretched(m.job,
                     rules::CheckerSilhouette(static_cast<uint32_t>(m.alpha), m.job.r.dx, false));
    },
    /* 9 Tint */
    [](const StretchModeJob& m) {
        RunStretched(m.job, rules::Tint(static_cast<uint32_t>(m.alpha), m.format));
    },
    /* 10 Add */ [](const StretchModeJob& m) { RunKeyed<AddRule>(m, m.alpha); },
    /* 11 Subtract */ [](const StretchModeJob& m) { RunKeyed<SubtractRule>(m, m.alpha); },
    /* 12 */ nullptr,
    /* 13 Grey */ [](const StretchModeJob& m) { RunStretched(m.job, rules::Grey(m.format)); },
};

} // namespace

void Surface::DrawStretched(Surface& dest, const Rect& destRect, const Rect& sourceRect,
                            int32_t mode, int32_t alpha) {
    Rect normalised = destRect;
    bool mirror = false;
    if (normalised.right < normalised.left) {
        std::swap(normalised.left, normalised.right);
        mirror = true;
    }
    mode = EffectiveMode(mode, alpha);
    auto region = ClipStretch(dest.FullRect(), FullRect(), normalised, sourceRect, mirror);
    if (!region) return;
    const StretchRegion& r = *region;
    Widening widening = Widening::Table;
    if (!mirror && r.dw == r.sw) widening = Widening::None;
    if (!mirror && r.dw == 2 * r.sw) widening = Widening::Double;
    TORIVELA_SCRATCH std::vector<int32_t> columnTable, rowTable;
    StretchJob job{
        Rows(),
        dest.Rows(),
        r,
        widening == Widening::Table
            ? NearestTable(columnTable, mirror ? r.sx + r.sw - 1 : r.sx, r.sw, r.dw, mirror)
            : nullptr,
        NearestTable(rowTable, r.sy, r.sh, r.dh, false),
        widening,
        this == &dest};
    const PixelFormat& format = CurrentPixelFormat();
    StretchModeJob modeJob{job, alpha, ColourKeyFlag(), format, BlendMasks::Of(format)};
    Lock(0);
    dest.Lock(0);
    if (mode >= 0 && mode < BlendMode::Count && Routines[mode]) Routines[mode](modeJob);
    dest.Unlock(false);
    Unlock(false);
}

} // namespace torivela
