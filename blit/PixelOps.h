// The packed 16-bit pixel arithmetic shared by every blend: saturating add and
// subtract (with the 5-6-5 green quirk), the 50 % mix, weighting by w/32 and
// the grey colour. Operands are pixels held in 32-bit unsigned integers; only
// the low 16 bits of a result are stored.
#pragma once

#include "core/PixelFormat.h"

#include <algorithm>
#include <cstdint>

namespace torivela {

struct BlendMasks {
    uint32_t lowBitClear; // L
    uint32_t carry;       // K
    uint32_t half;        // H
    uint32_t topBit;      // T
    uint32_t red, green, blue;
    uint32_t redBlue;

    static BlendMasks Of(const PixelFormat& format) {
        return {format.LowBitClearMask(), format.CarryMask(),
                format.HalfMask(),        format.TopBitMask(),
                format.RedMask(),         format.GreenMask(),
                format.BlueMask(),        format.RedMask() | format.BlueMask()};
    }
    static BlendMasks Current() { return Of(CurrentPixelFormat()); }
};

inline uint32_t SatAdd(uint32_t a, uint32_t b, const BlendMasks& m) {
    uint32_t k = (((a ^ b) & m.lowBitClear) + ((a & b) << 1)) & m.carry;
    uint32_t sat = ((k >> 5) + m.half) ^ m.half;
    return ((a + b) - sat) | sat;
}

inline uint32_t SatSub(uint32_t a, uint32_t b, const BlendMasks& m) {
    uint32_t n = ~a;
    uint32_t k = (((n ^ b) & m.lowBitClear) + ((n & b) << 1)) & m.carry;
    uint32_t keep = ((k >> 5) + m.half) ^ m.topBit;
    return ((a - b) + k) & keep;
}

inline uint32_t HalfMix(uint32_t a, uint32_t b, const BlendMasks& m) {
    return ((a >> 1) & m.half) + ((b >> 1) & m.half);
}

// p weighted by w/32. Meant for 0 <= w <= 32; other weights are computed with
// the same unsigned arithmetic.
inline uint32_t Scale(uint32_t p, int32_t w, const BlendMasks& m) {
    uint32_t uw = static_cast<uint32_t>(w);
    return ((((p & m.redBlue) * uw) >> 5) & m.redBlue) | ((((p & m.green) >> 5) * uw) & m.green);
}

inline uint16_t GreyPixel(int32_t v) {
    return PackRgb(v, v, v);
}

inline uint16_t Low16(uint32_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}

// Per-channel saturating add and subtract of the shape primitives: exact in
// both layouts.
inline uint32_t ChannelAdd(uint32_t d, uint32_t c, const BlendMasks& m) {
    uint32_t out = 0;
    for (uint32_t mask : {m.red, m.green, m.blue})
        out |= std::min((d & mask) + (c & mask), mask);
    return out;
}

inline uint32_t ChannelSub(uint32_t d, uint32_t c, const BlendMasks& m) {
    uint32_t out = 0;
    for (uint32_t mask : {m.red, m.green, m.blue}) {
        uint32_t dc = d & mask, cc = c & mask;
        out |= dc > cc ? dc - cc : 0;
    }
    return out;
}

} // namespace torivela
