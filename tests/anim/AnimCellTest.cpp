// Cell geometry (anchored, mirrored and scaled rectangles) and the pixel hit test.
#include "anim/AnimCell.h"

#include "display/Surface.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Checks the arithmetic of a cell without drawing anything: where its rectangle lands around a
// point, how scaled lengths round, which image pixel a hit test reads, and whether the source area
// fits the image. Scales are in 256ths, so 256 is full size and 128 is half. A mirrored cell keeps
// its anchor on the given point and swaps the widths to its left and right.
TEST(AnimCellTest, RectanglesFollowTheAnchorAndMirror) {
    Surface image(64, 64);
    const AnimCell plain(&image, 0, 0, 32, 16, 16, 16, false);
    const AnimCell mirrored(&image, 0, 0, 32, 16, 4, 16, true);
    EXPECT_EQ(plain.GetRect(100, 100), (Rect{84, 84, 116, 100}));
    // Anchor 4 of width 32: mirrored, 4 pixels lie right of x 100 and 28 left of it, giving 72 to
    // 104.
    EXPECT_EQ(mirrored.GetRect(100, 100), (Rect{72, 84, 104, 100}));
    EXPECT_EQ(plain.GetScaledRect(100, 100, 128, 128), (Rect{92, 92, 108, 100}));
    EXPECT_EQ(plain.ScaledDrawRect(100, 100, 128, 128), (Rect{92, 92, 108, 100}));
    EXPECT_EQ(plain.GetScaledRect(100, 100, 256, 256), plain.GetRect(100, 100));
    EXPECT_EQ(mirrored.GetScaledRect(100, 100, 256, 256), mirrored.GetRect(100, 100));

    // Anchor (3, 0), width 10, scale 384: the draw rectangle runs right to left.
    const AnimCell narrow(&image, 0, 0, 10, 4, 3, 0, true);
    const Rect draw = narrow.ScaledDrawRect(50, 20, 384, 256);
    // The two sides round down separately: 3 * 1.5 gives 4 and 7 * 1.5 gives 10, so the edges are
    // 50 + 4 and 50 - 10. The width is 14, not 15.
    EXPECT_EQ(draw.left, 54);
    EXPECT_EQ(draw.right, 40);
    // The same edges in ascending order, for callers that need left below right.
    const Rect covered = narrow.GetScaledRect(50, 20, 384, 256);
    EXPECT_EQ(covered.left, 40);
    EXPECT_EQ(covered.right, 54);
}

TEST(AnimCellTest, ScaledLengthsRoundTowardMinusInfinity) {
    EXPECT_EQ(ScaleLength(-3, 256), -3);
    // -1 * 128 / 256 is -0.5 and must give -1; plain integer division would give 0.
    EXPECT_EQ(ScaleLength(-1, 128), -1);
    EXPECT_EQ(ScaleLength(3, 128), 1);
}

TEST(AnimCellTest, HitTestReadsThePixelUnderTheAnchorPlusOffset) {
    Surface image(8, 8);
    image.SetPixel(5, 6, 0x1234);
    image.SetPixel(7, 7, 0x0001);
    const AnimCell cell(&image, 4, 4, 4, 4, 1, 2, false);
    EXPECT_TRUE(cell.HitTest(0, 0));   // (4 + 1, 4 + 2) = (5, 6)
    EXPECT_FALSE(cell.HitTest(1, 0));  // transparent
    EXPECT_TRUE(cell.HitTest(2, 1));   // (7, 7)
    EXPECT_FALSE(cell.HitTest(3, 1));  // x 8: outside the image
    EXPECT_FALSE(cell.HitTest(0, 2));  // y 8
    EXPECT_FALSE(cell.HitTest(-6, 0)); // x -1
    // Adding the anchor position to these offsets exceeds 32 bits, and a wrapped sum must not pass
    // for a pixel inside the image.
    EXPECT_FALSE(cell.HitTest(0x7FFFFFFF, 0x7FFFFFFF));
    // Hits and misses alike must leave no lock on the image.
    EXPECT_EQ(image.LockState(), 0u);

    const AnimCell mirrored(&image, 4, 4, 4, 4, 1, 2, true);
    EXPECT_TRUE(mirrored.HitTest(0, 0)) << "the mirror flag is not applied";
    EXPECT_FALSE(AnimCell().HitTest(0, 0));
}

TEST(AnimCellTest, CellsInsideTheirImage) {
    Surface image(16, 8);
    EXPECT_TRUE(AnimCell(&image, 0, 0, 16, 8, 0, 0, false).InsideImage());
    // An empty cell at the far corner fits, because its edges 16 and 8 equal the image size
    // without passing it.
    EXPECT_TRUE(AnimCell(&image, 16, 8, 0, 0, 0, 0, false).InsideImage());
    EXPECT_FALSE(AnimCell(&image, 1, 0, 16, 8, 0, 0, false).InsideImage());
    EXPECT_FALSE(AnimCell(&image, -1, 0, 4, 4, 0, 0, false).InsideImage());
    // The width is so large that the right edge needs care with overflow in code that adds to it.
    EXPECT_FALSE(AnimCell(&image, 0, 0, 0x7FFFFFFF, 4, 0, 0, false).InsideImage());
    EXPECT_FALSE(AnimCell(nullptr, 0, 0, 1, 1, 0, 0, false).InsideImage());
}

} // namespace
} // namespace torivela
