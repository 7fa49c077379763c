// Builds the colour tables and derived masks of the two 16-bit layouts.
#include "core/PixelFormat.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace torivela {

namespace {

struct LayoutMasks {
    uint32_t red, green, blue;
};

constexpr LayoutMasks MasksOf(PixelLayout layout) {
    return layout == PixelLayout::Rgb565 ? LayoutMasks{0xF800, 0x07E0, 0x001F}
                                         : LayoutMasks{0x7C00, 0x03E0, 0x001F};
}

int Clamp8(int32_t value) {
    return std::clamp(value, 0, 255);
}

} // namespace

PixelFormat::Channel PixelFormat::MakeChannel(uint32_t mask) {
    int shift = std::countr_zero(mask);
    uint32_t max = mask >> shift;
    return {mask, shift, max == 31 ? 3 : 2};
}

PixelFormat::PixelFormat(PixelLayout layout) : layout(layout) {
    LayoutMasks masks = MasksOf(layout);
    redMask = masks.red & 0xFFFF;
    greenMask = masks.green;
    blueMask = masks.blue;
    const uint32_t r = redMask, g = greenMask, b = blueMask;
    halfMask = ((r >> 1) & r) | ((g >> 1) & g) | ((b >> 1) & b);
    lowBitClearMask = ((r << 1) & r) | ((g << 1) & g) | ((b << 1) & b);
    carryMask = ((r | g | b) << 1) & ~lowBitClearMask;
    topBitMask = (r & ~(r >> 1)) | (g & ~(g >> 1)) | (b & ~(b >> 1));

    const Channel red = MakeChannel(r), green = MakeChannel(g), blue = MakeChannel(b);
    auto place = [](const Channel& c, uint32_t v5) {
        return static_cast<uint16_t>(((v5 * 8) >> c.loss) << c.shift);
    };
    for (uint32_t r5 = 0; r5 < 32; ++r5) {
        for (uint32_t g5 = 0; g5 < 32; ++g5) {
            for (uint32_t b5 = 0; b5 < 32; ++b5) {
                packTable[r5 * 1024 + g5 * 32 + b5] =
                    static_cast<uint16_t>(place(red, r5) | place(green, g5) | place(blue, b5));
            }
        }
    }
    auto take = [](const Channel& c, uint32_t p) {
        return static_cast<uint8_t>(((p & c.mask) >> c.shift) << c.loss);
    };
    for (uint32_t p = 0; p < 65536; ++p) {
        unpackTable[p] = {take(red, p), take(green, p), take(blue, p)};
    }
}

uint16_t PixelFormat::PackRgb(int32_t red, int32_t green, int32_t blue) const {
    return packTable[(Clamp8(red) >> 3) * 1024 + (Clamp8(green) >> 3) * 32 + (Clamp8(blue) >> 3)];
}

Rgb PixelFormat::UnpackRgb(uint32_t pixel) const {
    const auto& e = unpackTable[pixel & 0xFFFF];
    return {e[0], e[1], e[2]};
}

namespace {

// Both formats are built on first use; switching only swaps a pointer.
const PixelFormat& FormatOf(PixelLayout layout) {
    static const PixelFormat rgb565(PixelLayout::Rgb565);
    static const PixelFormat rgb555(PixelLayout::Rgb555);
    return layout == PixelLayout::Rgb565 ? rgb565 : rgb555;
}

std::atomic<const PixelFormat*> current{nullptr};

} // namespace

const PixelFormat& CurrentPixelFormat() {
    const PixelFormat* format = current.load(std::memory_order_acquire);
    if (!format) {
        format = &FormatOf(PixelLayout::Rgb565);
        current.store(format, std::memory_order_release);
    }
    return *format;
}

void SetPixelLayout(PixelLayout layout) {
    current.store(&FormatOf(layout), std::memory_order_release);
}

std::optional<PixelLayout> LayoutFromMasks(uint32_t red, uint32_t green, uint32_t blue) {
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        LayoutMasks m = MasksOf(layout);
        if ((red & 0xFFFF) == m.red && green == m.green && blue == m.blue) return layout;
    }
    return std::nullopt;
}

} // namespace torivela
