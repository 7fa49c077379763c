// Same-size picture draws: clipping, the alpha rule, locking, and the table of
// routines indexed by blend mode.
#include "blit/BlendMode.h"
#include "blit/BlitClip.h"
#include "blit/ColourOperandCopy.h"
#include "blit/SpanLoop.h"
#include "display/Surface.h"

#include <algorithm>
#include <array>

namespace torivela {

namespace {

// Turns a picture draw at its own size into one run of a blend rule over the rows. The draw
// methods of Surface go through Prepare, which clips the rectangle and gathers what the rules need
// into a ModeJob, or gives nothing when no pixel is left. With both surfaces locked, DrawClipped
// picks a routine from a table by blend mode, while DrawAddColour goes straight to the
// colour-operand copy. The alpha travels unchanged in the job, and modes 1, 8 and 9 read it as a
// colour.
struct ModeJob {
    BlitJob job;
    Surface& dest;
    int32_t alpha;
    bool key;
    const PixelFormat& format;
    BlendMasks masks;
};

// Turns the run-time key flag into a template argument, so the key test is settled once per draw
// rather than for each pixel.
template <template <bool> class Rule, class... Args> void RunKeyed(const ModeJob& m, Args... args) {
    if (m.key) {
        RunRows(m.job, Rule<true>(m.masks, args...));
    } else {
        RunRows(m.job, Rule<false>(m.masks, args...));
    }
}

template <bool Keyed> using AddRule = rules::AddSubtract<Keyed, false>;
template <bool Keyed> using SubtractRule = rules::AddSubtract<Keyed, true>;

ColourOperandJob OperandJob(const ModeJob& m) {
    return {m.job, m.dest, m.key, m.masks, m.format};
}

using Routine = void (*)(const ModeJob&);

// Indexed directly by mode, so the order must match the numbers in BlendMode; 12 has no routine
// and holds null, which DrawClipped tests for. Modes 1, 6, 8, 9 and 13 ignore the key flag,
// because their rules skip source pixels of 0 in any case.
constexpr std::array<Routine, BlendMode::Count> Routines = {
    /* 0 Copy */
    [](const ModeJob& m) {
        if (m.key) {
            RunRows(m.job, rules::KeyedCopy{});
        } else {
            RunRows(m.job, rules::PlainCopy{});
        }
    },
    /* 1 Silhouette */
    [](const ModeJob& m) { RunRows(m.job, rules::Silhouette(static_cast<uint32_t>(m.alpha))); },
    /* 2 Darken */
    [](const ModeJob& m) {
        // The operand shrinks as alpha grows: alpha 200 subtracts GreyPixel(55), and 255 or more
        // subtracts GreyPixel(0).
        ColourOperandCopy(OperandJob(m), GreyPixel(255 - std::min(m.alpha, 255)), true);
    },
    /* 3 Brighten */
    [](const ModeJob& m) {
        ColourOperandCopy(OperandJob(m), GreyPixel(std::min(m.alpha, 255)), false);
    },
    /* 4 Alpha */
    [](const ModeJob& m) {
        // Alpha 128 gives weight 16 and takes the cheaper form; alpha 7 gives weight 0 and needs
        // the other.
        if (rules::AlphaNeedsWholeWeights(m.alpha)) {
            RunKeyed<rules::AlphaAny>(m, m.alpha);
        } else {
            RunKeyed<rules::AlphaBetween>(m, m.alpha);
        }
    },
    /* 5 AlphaChanged */
    [](const ModeJob& m) {
        // Mode 5 is not turned into a copy at full strength, so alpha 256 arrives here with weight
        // 32.
        if (rules::AlphaNeedsWholeWeights(m.alpha)) {
            RunKeyed<rules::AlphaChangedAny>(m, m.alpha);
        } else {
            RunKeyed<rules::AlphaChangedBetween>(m, m.alpha);
        }
    },
    /* 6 Checker */
    [](const ModeJob& m) { RunRows(m.job, rules::Checker(m.job.dx + m.job.dy)); },
    /* 7 Half */ [](const ModeJob& m) { RunKeyed<rules::Half>(m); },
    /* 8 CheckerSilhouette */
    [](const ModeJob& m) {
        // The source origin ties the pattern to the picture, so both move together, whereas
        // Checker's destination origin keeps its pattern fixed on the surface.
        RunRows(m.job, rules::CheckerSilhouette(static_cast<uint32_t>(m.alpha), m.job.sx + m.job.sy,
                                                true));
    },
    /* 9 Tint */
    [](const ModeJob& m) { RunRows(m.job, rules::Tint(static_cast<uint32_t>(m.alpha), m.format)); },
    /* 10 Add */ [](const ModeJob& m) { RunKeyed<AddRule>(m, m.alpha); },
    /* 11 Subtract */ [](const ModeJob& m) { RunKeyed<SubtractRule>(m, m.alpha); },
    /* 12 */ nullptr,
    /* 13 Grey */ [](const ModeJob& m) { RunRows(m.job, rules::Grey(m.format)); },
};

// Locks both surfaces around a routine, source first, and unlocks in reverse.
template <class Work> void Locked(Surface& source, Surface& dest, Work work) {
    source.Lock(0);
    dest.Lock(0);
    work();
    dest.Unlock(false);
    source.Unlock(false);
}

std::optional<ModeJob> Prepare(Surface& source, Surface& dest, int32_t x, int32_t y,
                               const Rect* sourceRect, int32_t alpha, bool mirrored) {
    auto region = ClipBlit(dest.FullRect(), source.FullRect(), x, y,
                           sourceRect ? *sourceRect : source.FullRect(), mirrored);
    if (!region) return std::nullopt;
    BlitJob job{source.Rows(), dest.Rows(), region->dx, region->dy, region->sx,
                region->sy,    region->w,   region->h,  mirrored};
    const PixelFormat& format = CurrentPixelFormat();
    return ModeJob{job, dest, alpha, source.ColourKeyFlag(), format, BlendMasks::Of(format)};
}

void DrawClipped(Surface& source, Surface& dest, int32_t x, int32_t y, const Rect* sourceRect,
                 int32_t mode, int32_t alpha, bool mirrored) {
    auto job = Prepare(source, dest, x, y, sourceRect, alpha, mirrored);
    if (!job) return;
    mode = EffectiveMode(mode, alpha);
    Locked(source, dest, [&] {
        // A mode outside 0 to 13 draws nothing, though both surfaces are still locked and
        // unlocked.
        if (mode >= 0 && mode < BlendMode::Count && Routines[mode]) Routines[mode](*job);
    });
}

} // namespace

void Surface::Draw(Surface& dest, int32_t x, int32_t y, int32_t mode, int32_t alpha) {
    Rect whole{0, 0, width, height};
    DrawTo(dest, x, y, &whole, mode, alpha);
}

void Surface::DrawTo(Surface& dest, int32_t x, int32_t y, const Rect* sourceRect, int32_t mode,
                     int32_t alpha) {
    DrawClipped(*this, dest, x, y, sourceRect, mode, alpha, false);
}

void Surface::DrawToMirrored(Surface& dest, int32_t x, int32_t y, const Rect* sourceRect,
                             int32_t mode, int32_t alpha) {
    DrawClipped(*this, dest, x, y, sourceRect, mode, alpha, true);
}

void Surface::DrawAddColour(uint32_t colour, Surface& dest, int32_t x, int32_t y,
                            const Rect* sourceRect, int32_t mode, int32_t alpha) {
    auto job = Prepare(*this, dest, x, y, sourceRect, alpha, false);
    if (!job) return;
    Locked(*this, dest, [&] {
        // Other modes draw nothing, and alpha has no effect, since OperandJob leaves it out.
        if (mode == BlendMode::Copy) ColourOperandCopy(OperandJob(*job), colour & 0xFFFF, false);
    });
}

} // namespace torivela
