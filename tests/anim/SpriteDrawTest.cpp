// Sprite drawing: cells land by their anchor, plain, mirrored and stretched;
// frames are picked by sequence and tick; picture fonts draw strings.
#include "display/BmpTestWriter.h"

#include "TestSupport.h"
#include "anim/AniFormat.h"
#include "anim/Animation.h"
#include "text/BitmapFont.h"

#include <gtest/gtest.h>

#include <functional>

namespace torivela {
namespace {

// Draws cells from a small image onto a small screen and compares every screen pixel with the
// source pixel that should be there. The image holds the values 1 to 32, each once, so a shift, a
// swapped row or a missing mirror shows up as a wrong number, and none of them equals the 0 of an
// empty screen. Tests draw, check through the shared helper, and clear the screen before the next
// case. The font test at the end stands apart, with its own sheet and screen.
class SpriteDrawTest : public ::testing::Test {
protected:
    SpriteDrawTest() : image(8, 4, true), screen(32, 24) {
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 8; ++x)
                image.SetPixel(x, y, static_cast<uint16_t>(1 + x + 8 * y));
    }
    // Every screen pixel: inside `area` it must be `expected(x, y)`, outside 0.
    void ExpectScreen(const Rect& area, const std::function<uint16_t(int32_t, int32_t)>& expected) {
        for (int32_t y = 0; y < screen.Height(); ++y)
            for (int32_t x = 0; x < screen.Width(); ++x) {
                const bool inside =
                    x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                ASSERT_EQ(screen.PixelAt(x, y), inside ? expected(x, y) : 0) << x << "," << y;
            }
    }
    Surface image;
    Surface screen;
};

TEST_F(SpriteDrawTest, CellsLandByTheirAnchor) {
    // Source (2, 1)-(6, 3), anchor (1, 1).
    const AnimCell plain(&image, 2, 1, 4, 2, 1, 1, false);
    // The anchor lands on (10, 10), so the top left is (9, 9) and shows source pixel (2, 1), value
    // 1 + 2 + 8 = 11.
    plain.Draw(screen, 10, 10, 0, 256);
    ExpectScreen({9, 9, 13, 11},
                 [&](int32_t x, int32_t y) { return image.PixelAt(2 + x - 9, 1 + y - 9); });

    screen.Clear(0);
    const AnimCell mirrored(&image, 2, 1, 4, 2, 1, 1, true);
    mirrored.Draw(screen, 10, 10, 0, 256);
    EXPECT_EQ(mirrored.GetRect(10, 10), (Rect{7, 9, 11, 11}));
    // Screen column 7 shows source column 5 and column 10 shows column 2. The rows are not
    // mirrored.
    ExpectScreen({7, 9, 11, 11},
                 [&](int32_t x, int32_t y) { return image.PixelAt(5 - (x - 7), 1 + y - 9); });

    // The blend reaches the blit unchanged: a silhouette in one colour.
    screen.Clear(0);
    plain.Draw(screen, 10, 10, 1, 0x1234);
    ExpectScreen({9, 9, 13, 11}, [](int32_t, int32_t) { return uint16_t{0x1234}; });
}

TEST_F(SpriteDrawTest, ScaledCellsStretchAndMirror) {
    const AnimCell plain(&image, 2, 1, 4, 2, 1, 1, false);
    // 512 doubles the width and 256 keeps the height. Screen columns 8 and 9 both show source
    // column 2, and 14 and 15 show column 5.
    plain.DrawScaled(screen, 10, 10, 512, 256, 0, 256);
    EXPECT_EQ(plain.GetScaledRect(10, 10, 512, 256), (Rect{8, 9, 16, 11}));
    ExpectScreen({8, 9, 16, 11},
                 [&](int32_t x, int32_t y) { return image.PixelAt(2 + (x - 8) / 2, 1 + y - 9); });

    screen.Clear(0);
    const AnimCell mirrored(&image, 2, 1, 4, 2, 1, 1, true);
    mirrored.DrawScaled(screen, 10, 10, 512, 256, 0, 256);
    // Doubled, the anchor has 2 pixels to its right and 6 to its left: 10 + 2 = 12 and 10 - 6 = 4.
    EXPECT_EQ(mirrored.GetScaledRect(10, 10, 512, 256), (Rect{4, 9, 12, 11}));
    ExpectScreen({4, 9, 12, 11},
                 [&](int32_t x, int32_t y) { return image.PixelAt(5 - (x - 4) / 2, 1 + y - 9); });
}

TEST_F(SpriteDrawTest, FramesFollowTheTimeline) {
    AniFile file;
    file.imageName = "image.bmp";
    file.cells = {{0, 0, 1, 1, 0, 0, 0}, {7, 3, 1, 1, 0, 0, 0}};
    // Cell 0 holds for ticks 0 and 1 and cell 1 for tick 2, so valid ticks are 0 to 2.
    file.sequences = {{{0, 2}, {1, 1}}};
    Animation animation;
    animation.SetImage(&image);
    ASSERT_TRUE(animation.Load(file, "image.ani"));

    // The tick is also the x position, so each unscaled frame leaves its pixel in its own column.
    // The scaled ones are 2 by 2 and overlap, and the later tick overwrites the earlier.
    for (int32_t tick = 0; tick < 3; ++tick) {
        animation.DrawFrame(screen, tick, 0, 0, tick, 0, 256);
        animation.DrawFrameScaled(screen, tick, 5, 512, 512, 0, tick, 0, 256);
    }
    EXPECT_EQ(screen.PixelAt(0, 0), image.PixelAt(0, 0));
    EXPECT_EQ(screen.PixelAt(1, 0), image.PixelAt(0, 0));
    EXPECT_EQ(screen.PixelAt(2, 0), image.PixelAt(7, 3));
    // Tick 2 covers columns 2 and 3 of rows 5 and 6. Column 2 was also drawn by tick 1, so this
    // pixel shows that the last frame won.
    EXPECT_EQ(screen.PixelAt(2, 6), image.PixelAt(7, 3)) << "2x scaled: two rows";

    // Out of range: nothing is drawn.
    screen.Clear(0);
    // One tick past the end, a negative tick, a sequence past the last, and a negative sequence.
    for (auto [sequence, tick] : {std::pair{0, 3}, {0, -1}, {1, 0}, {-1, 0}}) {
        animation.DrawFrame(screen, 5, 5, sequence, tick, 0, 256);
        animation.DrawFrameScaled(screen, 5, 5, 256, 256, sequence, tick, 0, 256);
    }
    // The empty area makes the helper require 0 everywhere.
    ExpectScreen({0, 0, 0, 0}, [](int32_t, int32_t) { return uint16_t{0}; });
}

TEST(BitmapFontDrawTest, StringsAdvanceByTheCellWidth) {
    test::ScratchDir dir;
    test::WriteFile(
        dir / "Font.bmp",
        test::EncodeBmp(test::MakeTestPicture(128, 192, 0, 8), test::BmpEncoding::Rgb24).Bytes());
    BitmapFont font;
    ASSERT_TRUE(font.LoadFromFile((dir / "Font.bmp").string(), 8, 12, false, true));
    Surface screen(200, 100);
    // The explicit length 4 carries the zero byte and the '3' into the call. The literal is split
    // because "\03" would be read as one octal escape.
    font.DrawString(screen,
                    std::string_view("12\0"
                                     "3",
                                     4),
                    100, 50, 0, 256);
    // '1' is cell 49 at (8, 36) of the sheet, '2' cell 50 at (16, 36).
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            ASSERT_EQ(screen.PixelAt(100 + x, 50 + y), font.Image()->PixelAt(8 + x, 36 + y));
            ASSERT_EQ(screen.PixelAt(108 + x, 50 + y), font.Image()->PixelAt(16 + x, 36 + y));
            ASSERT_EQ(screen.PixelAt(116 + x, 50 + y), 0) << "drawing stops at the zero byte";
        }

    BitmapFont empty; // no sheet: every cell draws nothing
    empty.DrawString(screen, "AAAA", 0, 0, 0, 256);
    EXPECT_EQ(screen.PixelAt(0, 0), 0);
}

} // namespace
} // namespace torivela
