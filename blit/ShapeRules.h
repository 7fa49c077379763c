// Pixel rules of the shape primitives (fills, lines, outlines, gradients): a
// colour applied to a destination pixel in mode 0 (solid), 4 (alpha), 7 (half),
// 10 (add) or 11 (subtract).
#pragma once

#include "blit/BlendMode.h"
#include "blit/PixelOps.h"

#include <type_traits>

namespace torivela {

template <int32_t Mode> struct ShapeRule {
    static constexpr bool IsSolid = Mode == BlendMode::Copy;
    BlendMasks masks;
    int32_t w; // alpha >> 3

    uint16_t operator()(uint16_t d, uint32_t c) const {
        if constexpr (Mode == BlendMode::Copy) {
            return Low16(c);
        } else if constexpr (Mode == BlendMode::Alpha) {
            return Low16(Scale(d, 32 - w, masks) + Scale(c, w, masks));
        } else if constexpr (Mode == BlendMode::Half) {
            return Low16(HalfMix(d, c, masks));
        } else if constexpr (Mode == BlendMode::Add) {
            return Low16(ChannelAdd(d, c, masks));
        } else {
            return Low16(ChannelSub(d, c, masks));
        }
    }
};

// Calls work(rule) with the rule of a shape mode; other modes do nothing and
// return false.
template <class Work> bool WithShapeRule(int32_t mode, int32_t alpha, Work work) {
    BlendMasks masks = BlendMasks::Current();
    int32_t w = alpha >> 3;
    switch (mode) {
    case BlendMode::Copy:
        work(ShapeRule<BlendMode::Copy>{masks, w});
        return true;
    case BlendMode::Alpha:
        work(ShapeRule<BlendMode::Alpha>{masks, w});
        return true;
    case BlendMode::Half:
        work(ShapeRule<BlendMode::Half>{masks, w});
        return true;
    case BlendMode::Add:
        work(ShapeRule<BlendMode::Add>{masks, w});
        return true;
    case BlendMode::Subtract:
        work(ShapeRule<BlendMode::Subtract>{masks, w});
        return true;
    default:
        return false;
    }
}

// The colour of mode 10 or 11 weighted by alpha / 256, where a primitive asks
// for it; full strength leaves it as it is.
inline uint32_t WeightedColour(uint32_t colour, int32_t alpha) {
    if (alpha == FullAlpha) return colour;
    return Scale(colour, alpha >> 3, BlendMasks::Current());
}

} // namespace torivela
