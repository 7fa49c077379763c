// The debug overlay: queued lines, their shadow and line spacing.
#include "core/PixelFormat.h"
#include "display/Surface.h"
#include "text/DebugText.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Rows of `s` that hold any pixel of `value`.
int RowsWith(const Surface& s, uint16_t value, int from, int to) {
    // The range is half open, from `from` up to but not including `to`, and must lie within the
    // surface. The inner break counts a row once however many pixels match.
    int rows = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.PixelAt(x, y) == value) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST(DebugText, LinesAreDrawnSixteenApartWithAShadow) {
    Surface s(64, 64);
    // Grey differs from both the white text and the zero-valued shadow, so each can be told from
    // the background.
    const uint16_t grey = PackRgb(100, 100, 100);
    s.Clear(grey);
    DebugText text(16, 16);
    text.Printf("%s", "I");
    text.Printf("%d", 1);
    text.Printf("|");
    text.Flush(&s, 0, 0);
    const uint16_t white = PackRgb(255, 255, 255);
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(RowsWith(s, white, line * 16, line * 16 + 16), 4) << line;
    }
    // Three lines of 16 rows end at row 48, so white in the last band would mean wrong spacing or
    // an extra line.
    EXPECT_EQ(RowsWith(s, white, 48, 64), 0);
    // The shadow sits one pixel right of and below each white pixel.
    int shadowed = 0, white_pixels = 0;
    // Both limits stop one short so that the pixel at x + 1, y + 1 stays on the surface and within
    // the three lines.
    for (int y = 0; y < 47; ++y) {
        for (int x = 0; x < 63; ++x) {
            if (s.PixelAt(x, y) != white) continue;
            ++white_pixels;
            uint16_t below = s.PixelAt(x + 1, y + 1);
            // White is accepted as well, since another part of a glyph may cover the shadow there.
            shadowed += (below == 0 || below == white);
        }
    }
    // Without this, a flush that drew nothing would pass the next check as 0 == 0.
    EXPECT_GT(white_pixels, 0);
    EXPECT_EQ(shadowed, white_pixels);
    EXPECT_EQ(text.PendingLines(), 0u);
}

TEST(DebugText, ClearAndEmptyFlushDrawNothing) {
    Surface s(32, 32);
    const uint16_t grey = PackRgb(100, 100, 100);
    s.Clear(grey);
    DebugText text(16, 16);
    text.Printf("abc");
    text.Clear();
    text.Flush(&s, 0, 0);
    text.Flush(&s, 0, 0);
    // This only shows that each row has some grey; the loop below checks each pixel.
    EXPECT_EQ(RowsWith(s, grey, 0, 32), 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(s.PixelAt(x, y), grey);
    }
}

TEST(DebugText, LongLinesAreCutTo127Characters) {
    DebugText text(16, 16);
    text.Printf("%s", std::string(300, 'x').c_str());
    // The width exceeds 127 * 8 = 1016 pixels, so the cut seen here comes from the text and not
    // from the surface's edge.
    Surface s(1200, 20);
    const uint16_t grey = PackRgb(100, 100, 100);
    s.Clear(grey);
    text.Flush(&s, 0, 0);
    int lastDrawn = -1;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 1200; ++x) {
            if (s.PixelAt(x, y) != grey && x > lastDrawn) lastDrawn = x;
        }
    }
    // 127 cells of 8 pixels, plus the shadow's one pixel.
    EXPECT_GT(lastDrawn, 126 * 8);
    // The last cell covers columns 1008 to 1015 and its shadow may reach 1016; a 128th character
    // would go beyond that.
    EXPECT_LE(lastDrawn, 127 * 8);
}

TEST(DebugText, DrawingOffTheEdgeIsClipped) {
    DebugText text(16, 16);
    text.Printf("WWWW");
    Surface s(8, 8);
    // From (-4, -4) the surface shows columns and rows 4 to 11 of the text, parts of the first two
    // letters. A shadow pixel is 0, so only the letters can set `drew`.
    text.Flush(&s, -4, -4);
    bool drew = false;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            drew |= s.PixelAt(x, y) != 0;
    }
    EXPECT_TRUE(drew);
}

} // namespace
} // namespace torivela
