// Per-pixel reference of the blend rules.
#include "blit/ReferenceBlend.h"

#include "blit/BlendMode.h"
#include "blit/DitherTable.h"
#include "blit/PixelOps.h"

#include <algorithm>

namespace torivela {

namespace {

// Walks a clipped region pixel by pixel, works out which source pixel belongs to each destination
// pixel, and stores what Blend or ColourOperandPixel returns for the pair. Results go straight
// into the destination, so later pixels see earlier writes if the two surfaces share memory. The
// position travels along because the patterned modes take their parity from it: Checker from the
// destination, CheckerSilhouette from the unmirrored source position in same-size draws and from
// the destination column in stretched ones.
struct Where {
    int32_t destX, destY; // destination pixel
    int32_t walkX, walkY; // unmirrored source position (sx + i, sy + j)
};

// Averages destination and colour channel by channel, so 200 and 100 give 150. The source pixel
// only decides whether Blend calls this.
uint16_t TintOf(uint16_t d, uint32_t colour) {
    Rgb c = UnpackRgb(colour & 0xFFFF), t = UnpackRgb(d);
    return PackRgb((t.red + c.red) >> 1, (t.green + c.green) >> 1, (t.blue + c.blue) >> 1);
}

uint16_t GreyOf(uint16_t s) {
    Rgb c = UnpackRgb(s);
    int32_t v = ((c.red + c.green + c.blue) / 3) >> 3;
    return PackRgb(v, v, v);
}

// The colour-operand copy for one pixel, shortcuts included.
uint16_t ColourOperandPixel(uint16_t s, uint16_t d, uint32_t c, bool key, bool subtract,
                            const BlendMasks& m) {
    // The tests run in the same order as in ColourOperandCopy: zero, white, then the general
    // arithmetic. Unkeyed white gives a constant whatever the source holds.
    if (c == 0) return (key && s == 0) ? d : s;
    if (c >= PackRgb(255, 255, 255)) {
        if (!key) return subtract ? 0 : 0xFFFF;
        c = 0xFFFFFFFF;
    }
    if (key && s == 0) return d;
    return Low16(subtract ? SatSub(s, c, m) : SatAdd(s, c, m));
}

// One pixel of a same-size draw, or of a stretched one when `stretched`.
uint16_t Blend(int32_t mode, uint16_t s, uint16_t d, int32_t a, bool key, bool stretched,
               const Where& at) {
    const BlendMasks m = BlendMasks::Current();
    // With key set, source value 0 is transparent. Silhouette, Checker, CheckerSilhouette, Tint
    // and Grey test s directly instead, so they skip zero pixels even without a key.
    const bool drawable = !(key && s == 0);
    // Silhouette, CheckerSilhouette and Tint receive a packed colour in the alpha argument, not a
    // strength.
    const uint16_t colour = Low16(static_cast<uint32_t>(a));
    switch (mode) {
    case BlendMode::Copy:
        return drawable ? s : d;
    case BlendMode::Silhouette:
        return s ? colour : d;
    case BlendMode::Darken: {
        // Alpha is the brightness kept: 155 subtracts a grey of 100, while 255 and above subtract
        // nothing. The stretched form goes straight to the arithmetic, without the zero and white
        // shortcuts.
        uint32_t c = GreyPixel(255 - std::min(a, 255));
        if (stretched) return drawable ? Low16(SatSub(s, c, m)) : d;
        return ColourOperandPixel(s, d, c, key, true, m);
    }
    case BlendMode::Brighten: {
        uint32_t c = GreyPixel(std::min(a, 255));
        if (stretched) return drawable ? Low16(SatAdd(s, c, m)) : d;
        return ColourOperandPixel(s, d, c, key, false, m);
    }
    case BlendMode::Alpha:
    case BlendMode::AlphaChanged: {
        // Both weighted halves round down, so mixing equal pixels can darken them: a channel of 31
        // at weight 16 gives 15 + 15 = 30. Returning early keeps such pixels unchanged.
        if (mode == BlendMode::AlphaChanged && (stretched || s == d)) return d;
        int32_t w = a >> 3;
        return drawable ? Low16(Scale(s, w, m) + Scale(d, 32 - w, m)) : d;
    }
    case BlendMode::Checker:
        if (stretched) {
            const DitherPattern& p = DitherPatternFor(a >> 4);
            return (s && p[at.destY & 3][at.destX & 3]) ? s : d;
        }
        return (s && ((at.destX + at.destY) & 1)) ? s : d;
    case BlendMode::Half:
        return drawable ? Low16(HalfMix(s, d, m)) : d;
    case BlendMode::CheckerSilhouette: {
        if (!s) return d;
        // Same-size draws get a checkerboard tied to the source position; stretched ones get
        // vertical stripes tied to the destination column.
        int32_t sum = stretched ? at.destX : at.walkX + at.walkY;
        return (sum & 1) ? s : colour;
    }
    case BlendMode::Tint:
        return s ? TintOf(d, static_cast<uint32_t>(a)) : d;
    case BlendMode::Add:
    case BlendMode::Subtract: {
        if (!drawable) return d;
        uint32_t operand = a == 256 ? s : Scale(s, a >> 3, m);
        return Low16(mode == BlendMode::Add ? SatAdd(d, operand, m) : SatSub(d, operand, m));
    }
    case BlendMode::Grey:
        return s ? GreyOf(s) : d;
    default:
        return d;
    }
}

} // namespace

void ReferenceBlit(const Surface& source, Surface& dest, const BlitRegion& r, int32_t mode,
                   int32_t alpha, bool key, bool mirror) {
    for (int32_t j = 0; j < r.h; ++j) {
        for (int32_t i = 0; i < r.w; ++i) {
            // Only the sample column is mirrored: with w = 4, i = 0 reads sx + 3. The walk
            // position handed to Blend still counts upwards, so the pattern is not mirrored.
            int32_t sx = mirror ? r.sx + r.w - 1 - i : r.sx + i;
            uint16_t s = source.Row(r.sy + j)[sx];
            uint16_t& d = dest.Row(r.dy + j)[r.dx + i];
            d = Blend(mode, s, d, alpha, key, false, {r.dx + i, r.dy + j, r.sx + i, r.sy + j});
        }
    }
}

void ReferenceAddColour(const Surface& source, Surface& dest, const BlitRegion& r, uint32_t colour,
                        bool key) {
    const BlendMasks m = BlendMasks::Current();
    for (int32_t j = 0; j < r.h; ++j) {
        for (int32_t i = 0; i < r.w; ++i) {
            uint16_t& d = dest.Row(r.dy + j)[r.dx + i];
            d = ColourOperandPixel(source.Row(r.sy + j)[r.sx + i], d, colour & 0xFFFF, key, false,
                                   m);
        }
    }
}

void ReferenceStretch(const Surface& source, Surface& dest, const StretchRegion& r, bool mirror,
                      int32_t mode, int32_t alpha, bool key) {
    for (int32_t j = 0; j < r.dh; ++j) {
        // The product is widened to 64 bits before the division. A zero height or width never
        // divides, as its loop does not run.
        int32_t sy = r.sy + static_cast<int32_t>(int64_t{j} * r.sh / r.dh);
        for (int32_t i = 0; i < r.dw; ++i) {
            // With sw = 3 and dw = 5 the offsets are 0, 0, 1, 1, 2, so they stay below sw.
            int32_t offset = static_cast<int32_t>(int64_t{i} * r.sw / r.dw);
            int32_t sx = mirror ? r.sx + r.sw - 1 - offset : r.sx + offset;
            uint16_t& d = dest.Row(r.dy + j)[r.dx + i];
            d = Blend(mode, source.Row(sy)[sx], d, alpha, key, true, {r.dx + i, r.dy + j, 0, 0});
        }
    }
}

} // namespace torivela
