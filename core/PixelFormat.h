// The process-wide 16-bit pixel layout (5-6-5 or 5-5-5): channel masks, the
// derived masks of the packed blend arithmetic, and PackRgb/UnpackRgb.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace torivela {

enum class PixelLayout { Rgb565, Rgb555 };

struct Rgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

class PixelFormat {
public:
    explicit PixelFormat(PixelLayout layout);

    PixelLayout Layout() const { return layout; }

    // Channels are 8-bit values; each keeps its top 5 bits. Values outside
    // 0..255 are clamped so that a bad caller can never index past the table.
    uint16_t PackRgb(int32_t red, int32_t green, int32_t blue) const;
    // Channels come back as 8-bit values with their low bits 0.
    Rgb UnpackRgb(uint32_t pixel) const;

    uint32_t RedMask() const { return redMask; }
    uint32_t GreenMask() const { return greenMask; }
    uint32_t BlueMask() const { return blueMask; }
    uint32_t HalfMask() const { return halfMask; }
    uint32_t HalfMaskPair() const { return (halfMask << 16) | halfMask; }
    uint32_t PairMaskRbHigh() const { return ((redMask | blueMask) << 16) | greenMask; }
    uint32_t PairMaskGHigh() const { return (greenMask << 16) | redMask | blueMask; }
    // The bit below every channel's lowest bit cleared (L of the saturating ops).
    uint32_t LowBitClearMask() const { return lowBitClearMask; }
    // The bit just above each channel (K of the saturating ops).
    uint32_t CarryMask() const { return carryMask; }
    // The top bit of each channel (T of the saturating subtraction).
    uint32_t TopBitMask() const { return topBitMask; }

private:
    struct Channel {
        uint32_t mask;
        int shift;
        int loss;
    };
    static Channel MakeChannel(uint32_t mask);

    PixelLayout layout;
    uint32_t redMask, greenMask, blueMask;
    uint32_t halfMask, lowBitClearMask, carryMask, topBitMask;
    Channel red, green, blue;
};

// The layout every surface of the process uses; 5-6-5 until changed. Switching
// is meant for start-up (the display) and for tests that run both layouts.
const PixelFormat& CurrentPixelFormat();
void SetPixelLayout(PixelLayout layout);

// The layout whose red, green and blue masks these are, if it is one of the two.
std::optional<PixelLayout> LayoutFromMasks(uint32_t red, uint32_t green, uint32_t blue);

inline uint16_t PackRgb(int32_t red, int32_t green, int32_t blue) {
    return CurrentPixelFormat().PackRgb(red, green, blue);
}
inline Rgb UnpackRgb(uint32_t pixel) {
    return CurrentPixelFormat().UnpackRgb(pixel);
}

} // namespace torivela
