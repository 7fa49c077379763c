// Pixel layouts: the colour tables, the derived masks and layout detection.
#include "core/PixelFormat.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Checks colour conversion in both 16-bit layouts, first on separate PixelFormat objects and then
// through the free functions that use the globally selected layout. The cases here pair 8-bit
// channels with the exact pixel expected. Packing drops low bits and unpacking leaves them zero,
// so a round trip is exact only for channels that are multiples of 8.
struct PackCase {
    PixelLayout layout;
    int r, g, b;
    uint16_t pixel;
};

// Each channel loses its low three bits. In 5-5-5, (8, 16, 248) becomes 1, 2 and 31, which gives
// 0x0400 + 0x0040 + 0x001F = 0x045F.
TEST(PixelFormat, PackRgbKeepsTheTopBitsOfEachChannel) {
    const PackCase cases[] = {
        // Green keeps only 5 bits in 5-6-5, so white packs with green's lowest bit 0.
        {PixelLayout::Rgb565, 255, 255, 255, 0xFFDF},
        {PixelLayout::Rgb565, 255, 0, 0, 0xF800},
        {PixelLayout::Rgb565, 0, 255, 0, 0x07C0},
        {PixelLayout::Rgb565, 8, 4, 8, 0x0801},
        {PixelLayout::Rgb565, 7, 3, 7, 0x0000},
        {PixelLayout::Rgb565, 31, 31, 31, 0x18C3},
        {PixelLayout::Rgb555, 255, 255, 255, 0x7FFF},
        {PixelLayout::Rgb555, 0, 255, 0, 0x03E0},
        {PixelLayout::Rgb555, 8, 16, 248, 0x045F},
        // Out-of-range channels are clamped instead of reading outside the table.
        {PixelLayout::Rgb565, 256, -1, 1000, 0xF81F},
    };
    for (const auto& c : cases) {
        PixelFormat format(c.layout);
        EXPECT_EQ(format.PackRgb(c.r, c.g, c.b), c.pixel) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(PixelFormat, UnpackRgbLeavesLowBitsClear) {
    PixelFormat f565(PixelLayout::Rgb565), f555(PixelLayout::Rgb555);
    // Unpacking reads all six green bits in 5-6-5, so green reaches 252 while red and blue stop at
    // 248.
    EXPECT_EQ(f565.UnpackRgb(0xFFFF), (Rgb{248, 252, 248}));
    EXPECT_EQ(f565.UnpackRgb(0x07E0), (Rgb{0, 252, 0}));
    EXPECT_EQ(f565.UnpackRgb(0x10001), (Rgb{0, 0, 8})); // only the low 16 bits count
    EXPECT_EQ(f555.UnpackRgb(0x7FFF), (Rgb{248, 248, 248}));
    EXPECT_EQ(f555.UnpackRgb(0x8000), (Rgb{0, 0, 0}));
}

TEST(PixelFormat, PackInverts555AndRoundTripsEveryColour) {
    PixelFormat f555(PixelLayout::Rgb555), f565(PixelLayout::Rgb565);
    // Covers every 15-bit pixel; bit 15 is unused in 5-5-5 and could not survive the round trip.
    for (uint32_t p = 0; p < 0x8000; ++p) {
        Rgb c = f555.UnpackRgb(p);
        ASSERT_EQ(f555.PackRgb(c.red, c.green, c.blue), p);
        Rgb c565 = f565.UnpackRgb(f565.PackRgb(c.red, c.green, c.blue));
        ASSERT_EQ(c565, c) << p; // 5-bit channels survive the 5-6-5 layout
    }
}

TEST(PixelFormat, DerivedMasks) {
    PixelFormat f565(PixelLayout::Rgb565), f555(PixelLayout::Rgb555);
    // After a right shift by one, this mask removes the bit each channel passed to its neighbour,
    // so (p >> 1) & 0x7BEF halves all three at once.
    EXPECT_EQ(f565.HalfMask(), 0x7BEFu);
    EXPECT_EQ(f565.HalfMaskPair(), 0x7BEF7BEFu);
    // The upper pixel keeps red and blue and the lower keeps green; the next mask is the exact
    // complement. The gaps leave room for arithmetic on separate channels.
    EXPECT_EQ(f565.PairMaskRbHigh(), 0xF81F07E0u);
    EXPECT_EQ(f565.PairMaskGHigh(), 0x07E0F81Fu);
    EXPECT_EQ(f565.LowBitClearMask(), 0xF7DEu);
    // Marks the bit just above each channel: 5, 11 and 16. The last lies outside a 16-bit pixel,
    // so sums need a wider type.
    EXPECT_EQ(f565.CarryMask(), 0x10820u);
    EXPECT_EQ(f565.TopBitMask(), 0x8410u);
    EXPECT_EQ(f555.HalfMask(), 0x3DEFu);
    EXPECT_EQ(f555.HalfMaskPair(), 0x3DEF3DEFu);
    EXPECT_EQ(f555.PairMaskRbHigh(), 0x7C1F03E0u);
    EXPECT_EQ(f555.PairMaskGHigh(), 0x03E07C1Fu);
    EXPECT_EQ(f555.LowBitClearMask(), 0x7BDEu);
    EXPECT_EQ(f555.CarryMask(), 0x8420u);
    EXPECT_EQ(f555.TopBitMask(), 0x4210u);
}

TEST(PixelFormat, LayoutFromMasksAcceptsOnlyTheTwoLayouts) {
    EXPECT_EQ(LayoutFromMasks(0xF800, 0x07E0, 0x001F), PixelLayout::Rgb565);
    // The upper half of this red mask is set, as after sign extension, and must be ignored.
    EXPECT_EQ(LayoutFromMasks(0xFFFF7C00, 0x03E0, 0x001F), PixelLayout::Rgb555);
    EXPECT_EQ(LayoutFromMasks(0x001F, 0x07E0, 0xF800), std::nullopt);
    EXPECT_EQ(LayoutFromMasks(0xFF0000, 0xFF00, 0xFF), std::nullopt);
}

class CurrentLayoutTest : public test::PixelLayoutTest {};

TEST_P(CurrentLayoutTest, FreeFunctionsFollowTheSelectedLayout) {
    EXPECT_EQ(CurrentPixelFormat().Layout(), GetParam());
    EXPECT_EQ(PackRgb(255, 255, 255), Is565() ? 0xFFDF : 0x7FFF);
    // Blue occupies the low five bits in both layouts, so one expectation serves both.
    EXPECT_EQ(UnpackRgb(0x001F), (Rgb{0, 0, 248}));
}

TORIVELA_BOTH_LAYOUTS(CurrentLayoutTest);

} // namespace
} // namespace torivela
