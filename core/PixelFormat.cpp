// The channel layout and derived masks of the two 16-bit layouts.
#include "core/PixelFormat.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace torivela {

namespace {

// Derives the masks and shifts for packed 16-bit pixels from a layout's three channel masks. Each
// layout gets one PixelFormat, computed once and then shared, and an atomic pointer selects the
// current one, 5-6-5 if none was set. Switching layouts does not convert pixels already packed.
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
    // The mask must not be 0. Green 0x07E0 gives shift 5 and maximum 63, so 2 of its 8 bits are
    // lost; a five-bit channel loses 3.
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
    // Each channel without its top bit, 0x7BEF in 5-6-5. After a pixel is shifted right by one,
    // this mask removes the bits that slipped in from the neighbouring channel.
    halfMask = ((r >> 1) & r) | ((g >> 1) & g) | ((b >> 1) & b);
    lowBitClearMask = ((r << 1) & r) | ((g << 1) & g) | ((b << 1) & b);
    // In 5-6-5 this is 0x10820: red's carry is bit 16, so the arithmetic needs more than 16 bits.
    carryMask = ((r | g | b) << 1) & ~lowBitClearMask;
    topBitMask = (r & ~(r >> 1)) | (g & ~(g >> 1)) | (b & ~(b >> 1));

    red = MakeChannel(r);
    green = MakeChannel(g);
    blue = MakeChannel(b);
}

// Every channel keeps the top five bits of its 8-bit value (a six-bit channel
// gets them as its top five, its lowest bit 0).
uint16_t PixelFormat::PackRgb(int32_t r, int32_t g, int32_t b) const {
    auto place = [](const Channel& c, int32_t value) {
        // Clearing the low three bits first gives all channels the same 32 levels: green 255
        // becomes 248, then 62 rather than 63.
        return ((static_cast<uint32_t>(Clamp8(value)) >> 3 << 3) >> c.loss) << c.shift;
    };
    return static_cast<uint16_t>(place(red, r) | place(green, g) | place(blue, b));
}

Rgb PixelFormat::UnpackRgb(uint32_t pixel) const {
    auto take = [pixel](const Channel& c) {
        return static_cast<int32_t>(((pixel & c.mask) >> c.shift) << c.loss);
    };
    return {take(red), take(green), take(blue)};
}

namespace {

// Each format is built on its first use; switching only swaps a pointer.
const PixelFormat& FormatOf(PixelLayout layout) {
    // Function-local statics are initialised once even with several threads and live until exit,
    // so the stored pointer stays valid.
    if (layout == PixelLayout::Rgb565) {
        static const PixelFormat rgb565(PixelLayout::Rgb565);
        return rgb565;
    }
    static const PixelFormat rgb555(PixelLayout::Rgb555);
    return rgb555;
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
        // Only red's low 16 bits count, so a sign-extended 0xFFFFF800 still matches 0xF800.
        if ((red & 0xFFFF) == m.red && green == m.green && blue == m.blue) return layout;
    }
    return std::nullopt;
}

} // namespace torivela
