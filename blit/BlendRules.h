// One function object per blend rule. Pixel(s, d, i) gives the new destination
// pixel for source s over destination d at walk index i of the current row.
// Rules with HasVector also have a vector form (VectorKernels.inl) that gives
// the same result for a register of pixels at once. Keyed rules skip source
// pixels of value 0 (the colour-key test).
#pragma once

#include "blit/DitherTable.h"
#include "blit/PixelOps.h"

#include <array>
#include <cstdint>

namespace torivela::rules {

// Defaults for rules that look at neither the row nor the walk index.
struct RuleBase {
    static constexpr bool HasVector = false;
    static constexpr bool IsPlainCopy = false;
    // Whether Pixel depends on the row or the walk index.
    static constexpr bool UsesPosition = false;
    void BeginRow(int32_t /*row*/) {}
};

struct PlainCopy : RuleBase {
    static constexpr bool HasVector = true;
    static constexpr bool IsPlainCopy = true;
    uint16_t Pixel(uint16_t s, uint16_t, int32_t) const { return s; }
};

struct KeyedCopy : RuleBase {
    static constexpr bool HasVector = true;
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const { return s ? s : d; }
};

struct Silhouette : RuleBase {
    static constexpr bool HasVector = true;
    uint16_t colour;
    explicit Silhouette(uint32_t colour) : colour(Low16(colour)) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const { return s ? colour : d; }
};

// Copy where the destination coordinate sum (x + y) is odd.
struct Checker : RuleBase {
    static constexpr bool UsesPosition = true;
    int32_t origin; // dx + dy
    int32_t rowParity = 0;
    explicit Checker(int32_t origin) : origin(origin) {}
    void BeginRow(int32_t row) { rowParity = (origin + row) & 1; }
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t i) const {
        return (s && ((rowParity + i) & 1)) ? s : d;
    }
};

// The colour where a coordinate sum is even, the source where it is odd. The
// sum is that of the unmirrored source position (sx + i, sy + row) when drawn
// at the same size, and the destination column alone when stretched.
struct CheckerSilhouette : RuleBase {
    static constexpr bool UsesPosition = true;
    uint16_t colour;
    int32_t origin;
    bool followsRow;
    int32_t rowParity = 0;
    CheckerSilhouette(uint32_t colour, int32_t origin, bool followsRow)
        : colour(Low16(colour)), origin(origin), followsRow(followsRow) {}
    void BeginRow(int32_t row) { rowParity = (origin + (followsRow ? row : 0)) & 1; }
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t i) const {
        if (!s) return d;
        return ((rowParity + i) & 1) ? s : colour;
    }
};

// Ordered dither of stretched Checker: one 4 x 4 pattern per level.
struct Dither : RuleBase {
    static constexpr bool UsesPosition = true;
    const DitherPattern& pattern;
    int32_t dx, dy;
    const std::array<uint8_t, 4>* row = nullptr;
    Dither(const DitherPattern& pattern, int32_t dx, int32_t dy)
        : pattern(pattern), dx(dx), dy(dy) {}
    void BeginRow(int32_t j) { row = &pattern[(dy + j) & 3]; }
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t i) const {
        return (s && (*row)[(dx + i) & 3]) ? s : d;
    }
};

// The destination averaged with a colour where the source is not 0. In packed
// form each field is the average of the two fields, and a field of six bits
// loses its low bit (the 8-bit average keeps five of them); `fields` is the
// pixel of white, whose fields have exactly the bits that can be set.
struct Tint : RuleBase {
    static constexpr bool HasVector = true;
    Rgb colour;
    const PixelFormat& format;
    uint16_t colourPixel, halfMask, fields;
    Tint(uint32_t colour, const PixelFormat& format)
        : colour(format.UnpackRgb(colour & 0xFFFF)), format(format), colourPixel(Low16(colour)),
          halfMask(Low16(format.HalfMask())), fields(format.PackRgb(255, 255, 255)) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        if (!s) return d;
        Rgb c = format.UnpackRgb(d);
        return format.PackRgb((c.red + colour.red) >> 1, (c.green + colour.green) >> 1,
                              (c.blue + colour.blue) >> 1);
    }
};

// A dark grey of the source's brightness where the source is not 0.
struct Grey : RuleBase {
    const PixelFormat& format;
    explicit Grey(const PixelFormat& format) : format(format) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        if (!s) return d;
        Rgb c = format.UnpackRgb(s);
        int32_t v = ((c.red + c.green + c.blue) / 3) >> 3;
        return format.PackRgb(v, v, v);
    }
};

// Common base of the arithmetic rules: the masks, and the key test.
template <bool Keyed> struct Arithmetic : RuleBase {
    static constexpr bool HasVector = true;
    BlendMasks masks;
    explicit Arithmetic(const BlendMasks& m) : masks(m) {}
    static bool Skips(uint16_t s) { return Keyed && s == 0; }
};

// Alpha (4) and, with SkipEqual, AlphaChanged (5). Weights strictly between 0
// and 32 for both pixels (alpha 8 to 255) take the cheaper vector form.
template <bool Keyed, bool SkipEqual, bool MayBeWhole> struct Alpha : Arithmetic<Keyed> {
    int32_t w;
    Alpha(const BlendMasks& m, int32_t alpha) : Arithmetic<Keyed>(m), w(alpha >> 3) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        if (this->Skips(s) || (SkipEqual && s == d)) return d;
        return Low16(Scale(s, w, this->masks) + Scale(d, 32 - w, this->masks));
    }
};

// Whether an alpha gives a weight of 0 or 32 (or beyond) to either pixel.
inline bool AlphaNeedsWholeWeights(int32_t alpha) {
    return (alpha >> 3) < 1 || (alpha >> 3) > 31;
}

template <bool Keyed> using AlphaBetween = Alpha<Keyed, false, false>;
template <bool Keyed> using AlphaAny = Alpha<Keyed, false, true>;
template <bool Keyed> using AlphaChangedBetween = Alpha<Keyed, true, false>;
template <bool Keyed> using AlphaChangedAny = Alpha<Keyed, true, true>;

// An alpha fill (FillRect in mode 4 with a weight strictly between 0 and
// 32): the colour's weighted part, the same for every pixel, added to the
// weighted destination. The source is not used.
struct AlphaFill : Arithmetic<false> {
    using FillOnly = void;
    int32_t w;
    uint32_t colourPart;
    AlphaFill(const BlendMasks& m, int32_t alpha, uint32_t colour)
        : Arithmetic<false>(m), w(alpha >> 3), colourPart(Scale(colour, w, m)) {}
    uint16_t Pixel(uint16_t, uint16_t d, int32_t) const {
        return Low16(Scale(d, 32 - w, this->masks) + colourPart);
    }
};

template <bool Keyed> struct Half : Arithmetic<Keyed> {
    using Arithmetic<Keyed>::Arithmetic;
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        return this->Skips(s) ? d : Low16(HalfMix(s, d, this->masks));
    }
};

// Whether the saturation masks of the scalar forms, ((k >> 5) + H) XOR H for
// any set of carries k, are runs of five bits from each carry (k >> 5) up, as
// in both layouts: then (k >> 5) x 31 is each of them.
inline bool SaturationRunsOfFive(const BlendMasks& m) {
    const uint32_t carries = (m.carry >> 5) & 0xFFFF;
    for (uint32_t k = carries;; k = (k - 1) & carries) {
        if ((((k + m.half) ^ m.half) & 0xFFFF) != ((k * 31) & 0xFFFF)) return false;
        if (k == 0) return true;
    }
}

// Add (10) and Subtract (11): the source, weighted unless at full strength,
// added to or taken from the destination with saturation.
template <bool Keyed, bool Subtract> struct AddSubtract : Arithmetic<Keyed> {
    bool full;
    int32_t w;
    // Found once per draw: the vector form asks for it on every row.
    bool saturationRunsOfFive;
    AddSubtract(const BlendMasks& m, int32_t alpha)
        : Arithmetic<Keyed>(m), full(alpha == 256), w(alpha >> 3),
          saturationRunsOfFive(SaturationRunsOfFive(m)) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        if (this->Skips(s)) return d;
        uint32_t operand = full ? s : Scale(s, w, this->masks);
        return Low16(Subtract ? SatSub(d, operand, this->masks) : SatAdd(d, operand, this->masks));
    }
};

// The colour-operand copies: the source with a constant colour added or
// subtracted, saturating; the destination's old value does not matter.
template <bool Keyed, bool Subtract> struct ColourOperand : Arithmetic<Keyed> {
    uint32_t colour;
    bool saturationRunsOfFive;
    ColourOperand(const BlendMasks& m, uint32_t colour)
        : Arithmetic<Keyed>(m), colour(colour), saturationRunsOfFive(SaturationRunsOfFive(m)) {}
    uint16_t Pixel(uint16_t s, uint16_t d, int32_t) const {
        if (this->Skips(s)) return d;
        return Low16(Subtract ? SatSub(s, colour, this->masks) : SatAdd(s, colour, this->masks));
    }
};

} // namespace torivela::rules
