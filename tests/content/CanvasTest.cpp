// The generated pictures' conversion to game pixels: black stays the
// transparent colour, opaque near-black does not, channels keep their top
// bits, and the BMP file is one the game's reader takes.
#include "content/pictures/Canvas.h"
#include "display/DibImage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace torivela::content {
namespace {

std::array<uint8_t, 3> PixelAt(const std::vector<uint8_t>& rgb, int32_t width, int32_t x,
                               int32_t y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// A 4 x 1 canvas: untouched, opaque black, opaque white, a faint touch.
Canvas FourPixels() {
    Canvas canvas(4, 1);
    cairo_t* cr = canvas.Cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 1, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 2, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_rectangle(cr, 3, 0, 1, 1);
    cairo_fill(cr);
    return canvas;
}

TEST(CanvasTest, KeyedPicturesKeepOnlyUntouchedPixelsBlack) {
    const auto rgb = FourPixels().GamePixels(PixelUse::Keyed);
    using P = std::array<uint8_t, 3>;
    EXPECT_EQ(PixelAt(rgb, 4, 0, 0), (P{0, 0, 0}));       // transparent
    EXPECT_EQ(PixelAt(rgb, 4, 1, 0), (P{8, 8, 8}));       // drawn black stays visible
    EXPECT_EQ(PixelAt(rgb, 4, 2, 0), (P{248, 252, 248})); // 5-6-5 white
    EXPECT_EQ(PixelAt(rgb, 4, 3, 0), (P{0, 0, 0}));       // mostly uncovered: transparent
}

TEST(CanvasTest, LightKeepsTheAddedAmountAndBlackAddsNothing) {
    const auto rgb = FourPixels().GamePixels(PixelUse::Light);
    using P = std::array<uint8_t, 3>;
    EXPECT_EQ(PixelAt(rgb, 4, 0, 0), (P{0, 0, 0}));
    EXPECT_EQ(PixelAt(rgb, 4, 1, 0), (P{0, 0, 0}));
    EXPECT_EQ(PixelAt(rgb, 4, 2, 0), (P{248, 252, 248}));
    EXPECT_EQ(PixelAt(rgb, 4, 3, 0), (P{64, 64, 64})); // a quarter of white, premultiplied
}

TEST(CanvasTest, BmpReadsBackThroughTheGameLoader) {
    // Width 3 makes rows of 9 bytes padded to 12.
    Canvas canvas(3, 2);
    cairo_set_source_rgb(canvas.Cr(), 1, 0, 0);
    cairo_rectangle(canvas.Cr(), 0, 0, 3, 1);
    cairo_fill(canvas.Cr());
    const std::vector<uint8_t> bytes = canvas.Bmp(PixelUse::Keyed);
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);

    test::ScratchDir dir;
    test::WriteFile(dir / "red.bmp", bytes);
    DibImage image;
    ASSERT_TRUE(image.LoadFile((dir / "red.bmp").string())) << image.Failure();
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Info().bitCount, 24);
    const auto bits = image.Bits();
    // Bottom-up: the first stored row is the untouched bottom row; the top row is red (BGR).
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[12 + 0], 0);
    EXPECT_EQ(bits[12 + 1], 0);
    EXPECT_EQ(bits[12 + 2], 248);
}

} // namespace
} // namespace torivela::content
