// Fills, lines, outlines and gradients: clipping, the stepping rule, the
// pixel rules of the shape modes and which colours they weight.
#include "blit/BlendMode.h"
#include "blit/BlitPath.h"
#include "blit/PixelOps.h"
#include "blit/SurfaceFixtures.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace torivela {
namespace {

using Points = std::set<std::pair<int32_t, int32_t>>;

// The pixels of a surface that are not 0.
Points Marked(const Surface& s) {
    Points points;
    for (int32_t y = 0; y < s.Height(); ++y) {
        for (int32_t x = 0; x < s.Width(); ++x) {
            // Coordinates go into an ordered set, so comparing with an expected set ignores
            // drawing order and repeated hits. A draw in colour 0 leaves no mark here, which is
            // why the callers draw with colour 1.
            if (s.PixelAt(x, y)) points.insert({x, y});
        }
    }
    return points;
}

// Half-open like the rectangles under test: column x2 and row y2 are left out, and a reversed or
// empty range gives an empty set.
Points Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Points points;
    for (int32_t y = y1; y < y2; ++y) {
        for (int32_t x = x1; x < x2; ++x)
            points.insert({x, y});
    }
    return points;
}

TEST(Shapes, FillRectClipsAndCoversExactlyItsRectangle) {
    Surface s(20, 20);
    s.FillRect(-5, -5, 10, 10, 1, BlendMode::Copy, 256);
    EXPECT_EQ(Marked(s), Box(0, 0, 10, 10));
    s.Clear(0);
    s.FillRect(Rect{3, 4, 8, 6}, 1, BlendMode::Add, 256); // odd width, arithmetic mode
    EXPECT_EQ(Marked(s), Box(3, 4, 8, 6));
    s.Clear(0);
    // Three fills share one surface and only this one may leave marks, its 40 cut to the surface
    // edge at 20.
    s.FillRect(15, 15, 40, 40, 1, BlendMode::Copy, 256);
    s.FillRect(25, 0, 30, 5, 1, BlendMode::Copy, 256); // wholly outside
    s.FillRect(8, 2, 4, 6, 1, BlendMode::Half, 256);   // reversed: empty
    EXPECT_EQ(Marked(s), Box(15, 15, 20, 20));
    s.Clear(0);
    // Mode numbers that FillRect has to ignore: the surface must stay as it was cleared.
    for (int32_t mode : {1, 2, 3, 5, 12, 13, -1})
        s.FillRect(0, 0, 20, 20, 1, mode, 256);
    EXPECT_TRUE(Marked(s).empty());
}

// Each helper draws on its own small surface preset to dest and returns one pixel, so a result
// depends only on the arguments and the pixel layout of the current run.
class ShapeRulesTest : public test::PixelLayoutTest {
protected:
    uint16_t Fill1(uint16_t dest, uint32_t colour, int32_t mode, int32_t alpha) {
        Surface s(1, 1);
        s.Clear(dest);
        s.FillRect(0, 0, 1, 1, colour, mode, alpha);
        return s.PixelAt(0, 0);
    }
    uint16_t Line1(uint16_t dest, uint32_t colour, int32_t mode, int32_t alpha) {
        Surface s(3, 2);
        s.Clear(dest);
        // A line leaves out its far end, so this draws one pixel. The spare column and row matter
        // because clipped lines can stop short of the last ones.
        s.Line(0, 0, 1, 0, colour, mode, alpha);
        return s.PixelAt(0, 0);
    }
    uint16_t Outline1(uint16_t dest, uint32_t colour, int32_t mode, int32_t alpha) {
        Surface s(3, 3);
        s.Clear(dest);
        s.RectOutline(1, 0, 2, 1, colour, mode, alpha); // a single pixel: drawn by top and bottom
        return s.PixelAt(1, 0);
    }
};

TEST_P(ShapeRulesTest, PixelRules) {
    const BlendMasks m = BlendMasks::Current();
    const uint16_t green = static_cast<uint16_t>(m.green), blue = 0x001F;
    // Bit 16 of the colour is dropped, and Copy ignores alpha: 0 still stores the full colour.
    EXPECT_EQ(Fill1(5, 0x10000 | blue, BlendMode::Copy, 0), blue);
    // Alpha 128 becomes a weight of 128 >> 3 = 16 out of 32; over a destination of 0 only the
    // colour's half remains.
    EXPECT_EQ(Fill1(0, PackRgb(255, 255, 255), BlendMode::Alpha, 128),
              Scale(PackRgb(255, 255, 255), 16, m));
    EXPECT_EQ(Fill1(blue, 0, BlendMode::Half, 0), 0x000F);
    // Exact per-channel saturation, without the packed 5-6-5 quirk.
    EXPECT_EQ(Fill1(green, green, BlendMode::Add, 256), green);
    // Blue goes from 16 to 15, while red and green start at 0 and must stay there instead of
    // borrowing from a neighbouring channel.
    EXPECT_EQ(Fill1(0x0010, 0x0821 & (m.red | green | blue), BlendMode::Subtract, 256), 0x000F);
}

TEST_P(ShapeRulesTest, WhichPrimitivesWeightTheirColour) {
    const BlendMasks m = BlendMasks::Current();
    const uint16_t blue = 0x001F, weighted = Low16(Scale(blue, 16, m)); // 0x000F
    EXPECT_EQ(Fill1(0, blue, BlendMode::Add, 128), weighted);
    // 31 - 31 = 0; a weighted colour would take off only 15 and leave 16.
    EXPECT_EQ(Fill1(blue, blue, BlendMode::Subtract, 128), 0); // alpha not applied
    EXPECT_EQ(Line1(0, blue, BlendMode::Add, 128), weighted);
    // Unlike fills, lines weight the colour for Subtract too: 31 - 15 = 16.
    EXPECT_EQ(Line1(blue, blue, BlendMode::Subtract, 128), blue - weighted);
    EXPECT_EQ(Outline1(0, 0x0007, BlendMode::Add, 128), 0x0006); // weighted to 3, drawn twice
    // Outlines take the full 7 off twice, leaving 17; weighted to 3 it would leave 25.
    EXPECT_EQ(Outline1(blue, 0x0007, BlendMode::Subtract, 128), blue - 14);
}

// Solid fills of whole rows go as one run, narrower ones row by row; either
// way exactly the rectangle takes the colour.
TEST(Shapes, SolidFillsOfWholeAndPartRows) {
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        uint32_t colour;
    };
    const Case cases[] = {
        {"whole rows, byte fill", 0, 1, 13, 4, 0},
        {"whole rows, word fill", 0, 2, 13, 5, 0x1234},
        {"whole surface past its edges", -3, -3, 20, 20, 0xABCD},
        {"part rows", 1, 1, 12, 6, 0x1234},
        {"one row", 0, 3, 13, 4, 0xFFFF},
    };
    for (const Case& c : cases) {
        Surface s(13, 7);
        // The background is not 0, so the fill with colour 0 can be told apart from untouched
        // pixels.
        s.Clear(0x0101);
        s.FillRect(c.x1, c.y1, c.x2, c.y2, c.colour, BlendMode::Copy, 256);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 13; ++x) {
                // The uncut corners will do here, because x and y only run over the surface.
                const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
                ASSERT_EQ(s.PixelAt(x, y), inside ? c.colour : 0x0101)
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

// Wide fills run in vector spans; every pixel must still follow its rule, on
// every blit path.
TEST_P(ShapeRulesTest, WideFillsFollowThePixelRules) {
    const BlendMasks m = BlendMasks::Current();
    // The active path outlives the test, so the destructor puts it back, even when a failed ASSERT
    // returns early.
    struct RestorePath {
        BlitPath previous = ActiveBlitPath();
        ~RestorePath() { SetBlitPath(previous); }
    } restore;
    // The fixed seed makes each run draw the same pixels and colours, so a failure can be
    // repeated.
    std::mt19937 rng(5);
    Surface s(70, 5), before(70, 5);
    for (BlitPath path : AvailableBlitPaths()) {
        ASSERT_TRUE(SetBlitPath(path));
        for (int32_t mode :
             {BlendMode::Alpha, BlendMode::Half, BlendMode::Add, BlendMode::Subtract}) {
            // Weights are alpha >> 3: 5 gives 0, 8 gives 1, 135 gives the same 16 as 128, 255
            // gives 31. 300 gives 37, past the full 32.
            for (int32_t alpha : {0, 5, 8, 100, 128, 135, 255, 256, 300}) {
                test::FillRandom(s, rng);
                // The snapshot has to be taken before the fill, since each expected value is
                // computed from the old pixel.
                test::CopyPixels(s, before);
                const uint32_t c = test::InterestingPixel(rng);
                // The span is 65 pixels wide and starts at column 3, so it is odd in length and
                // off the row start. The border around it checks that nothing spills over.
                s.FillRect(3, 1, 68, 4, c, mode, alpha);
                const int32_t w = alpha >> 3;
                // Only Add uses this weighted colour. Alpha 256 takes the colour as it is; Half
                // and Subtract below use c unweighted whatever the alpha.
                const uint32_t added = alpha == 256 ? c : Scale(c, w, m);
                for (int32_t y = 0; y < 5; ++y) {
                    for (int32_t x = 0; x < 70; ++x) {
                        const uint16_t d = before.PixelAt(x, y);
                        uint16_t expected = d;
                        if (x >= 3 && x < 68 && y >= 1 && y < 4) {
                            if (mode == BlendMode::Alpha) {
                                // The two weights add up to 32: alpha 100 gives 12 to the colour
                                // and 20 to the destination, and alpha 300 gives 37 and -5.
                                expected = Low16(Scale(d, 32 - w, m) + Scale(c, w, m));
                            } else if (mode == BlendMode::Half) {
                                expected = Low16(HalfMix(d, c, m));
                            } else if (mode == BlendMode::Add) {
                                expected = Low16(ChannelAdd(d, added, m));
                            } else {
                                expected = Low16(ChannelSub(d, c, m));
                            }
                        }
                        ASSERT_EQ(s.PixelAt(x, y), expected)
                            << BlitPathName(path) << " mode " << mode << " alpha " << alpha
                            << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TORIVELA_BOTH_LAYOUTS(ShapeRulesTest);

struct LineCase {
    const char* what;
    int32_t x1, y1, x2, y2;
    Points expected;
};

TEST(Shapes, LineSteppingAndClipping) {
    // The line steps along its longer axis and rounds halves up: from 0,0 to 4,2 the rows are 0,
    // 0.5, 1, 1.5, drawn as 0, 1, 1, 2. The right end, or the lower end of a steep line, is left
    // out whichever way the line is given, so a point draws nothing. Clipping also drops the last
    // column, and the last row for vertical lines, though a horizontal line may lie in it. The
    // "far off" case has a width of 2^32 - 1, which does not fit in 32 signed bits.
    const LineCase cases[] = {
        {"horizontal", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"horizontal backwards", 3, 1, 0, 1, {{0, 1}, {1, 1}, {2, 1}}},
        {"point", 0, 0, 0, 0, {}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"shallow backwards", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"steep", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
        {"rising", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}}},
        {"vertical", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}}},
        {"vertical clipped below", 2, 5, 2, 50, {{2, 5}, {2, 6}, {2, 7}, {2, 8}}},
        {"vertical in the last column", 9, 0, 9, 5, {}},
        {"horizontal to the right edge", 7, 0, 10, 0, {{7, 0}, {8, 0}}},
        {"horizontal in the last row", 0, 9, 5, 9, {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}}},
        {"from outside the corner", -3, -3, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"wholly outside", -5, -1, 5, -3, {}},
        {"far off",
         INT32_MIN,
         INT32_MIN,
         INT32_MAX,
         INT32_MAX,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
    };
    for (const auto& c : cases) {
        Surface s(10, 10);
        s.Line(c.x1, c.y1, c.x2, c.y2, 1, BlendMode::Copy, 256);
        EXPECT_EQ(Marked(s), c.expected) << c.what;
    }
}

TEST(Shapes, LongLinesStayInside) {
    Surface s(640, 480);
    // The end at 640 is cut to the last column, which is itself left out, so the line stops at
    // 638.
    s.Line(0, 100, 640, 100, 1, BlendMode::Copy, 256);
    EXPECT_EQ(s.PixelAt(638, 100), 1);
    EXPECT_EQ(s.PixelAt(639, 100), 0);
    // Sloped lines through the surface from far away end on its border.
    s.Clear(0);
    s.Line(-1000, -700, 1700, 1200, 1, BlendMode::Copy, 256);
    s.Line(2000, -50, -300, 900, 1, BlendMode::Copy, 256);
    EXPECT_FALSE(Marked(s).empty());
}

TEST(Shapes, RectOutlineEdges) {
    Surface s(30, 30);
    s.RectOutline(10, 10, 20, 15, 1, BlendMode::Copy, 256);
    // Right and bottom are exclusive, so the edges lie in column 19 and row 14. The top and bottom
    // rows already hold the corners.
    Points expected = Box(10, 10, 20, 11);
    for (const auto& p : Box(10, 14, 20, 15))
        expected.insert(p);
    for (const auto& p : Box(10, 10, 11, 14))
        expected.insert(p);
    for (const auto& p : Box(19, 10, 20, 14))
        expected.insert(p);
    EXPECT_EQ(Marked(s), expected);

    // Cut edges are hidden: only the bottom and right edges of this one show.
    s.Clear(0);
    s.RectOutline(Rect{-5, -5, 10, 10}, 1, BlendMode::Copy, 256);
    expected = Box(0, 9, 10, 10);
    for (const auto& p : Box(9, 0, 10, 9))
        expected.insert(p);
    EXPECT_EQ(Marked(s), expected);

    s.Clear(0);
    s.RectOutline(20, 20, 40, 40, 1, BlendMode::Copy, 256); // right and bottom hidden
    expected = Box(20, 20, 30, 21);
    // The left side stops at row 28 although the surface goes on to row 29: the cut side leaves
    // out the last visible row, even with no bottom edge drawn there.
    for (const auto& p : Box(20, 20, 21, 29))
        expected.insert(p);
    EXPECT_EQ(Marked(s), expected);
    s.Clear(0);
    s.RectOutline(30, 0, 40, 10, 1, BlendMode::Copy, 256);
    EXPECT_TRUE(Marked(s).empty());
}

// Adds nothing to the fixture; the separate type gives the gradient tests a suite of their own to
// instantiate for both layouts.
class GradientTest : public test::PixelLayoutTest {};

TEST_P(GradientTest, RampsEndOneStepPastTheirTarget) {
    Surface s(2, 8);
    // The step is (b - a + 1) / rows, here 256 / 8 = 32, and it is added before the first row is
    // drawn. The rows therefore run 32, 64 and so on to 256, and the start value itself never
    // shows.
    s.Gradient(0, 0, 2, 8, 0, 0, 0, 255, 255, 255, BlendMode::Copy, 256);
    for (int32_t y = 0; y < 8; ++y) {
        int32_t v = std::min(32 * (y + 1), 255); // the last value, 256, packs as 255
        EXPECT_EQ(s.PixelAt(1, y), PackRgb(v, v, v)) << y;
    }
    // Only the low 8 bits of each channel count; falling ramps end at b + 1.
    s.Gradient(0, 0, 1, 4, 0x100 + 64, 64, 64, 0, 0, 0, BlendMode::Copy, 256);
    // 0x100 + 64 counts as 64. The step is (0 - 64 + 1) / 4 = -15.75, so the first row is 48.25,
    // cut to 48, and the fourth is 64 - 63 = 1.
    EXPECT_EQ(s.PixelAt(0, 0), PackRgb(48, 48, 48));
    EXPECT_EQ(s.PixelAt(0, 3), PackRgb(1, 1, 1));
}

TEST_P(GradientTest, ClippedGradientsAreCompressedIntoTheVisibleRows) {
    Surface full(1, 4), cut(1, 4);
    full.Gradient(0, 0, 1, 4, 0, 0, 0, 255, 0, 0, BlendMode::Copy, 256);
    // Eight rows with four visible. The ramp is spread over the visible ones, giving 64, 128, 192,
    // 256 as in the uncut picture, not the lower half of an eight-row ramp, which would start at
    // 160.
    cut.Gradient(0, -4, 1, 4, 0, 0, 0, 255, 0, 0, BlendMode::Copy, 256);
    EXPECT_TRUE(test::SamePixels(full, cut));
    EXPECT_EQ(full.PixelAt(0, 3), PackRgb(255, 0, 0));
}

TEST_P(GradientTest, BlendsWithoutWeightingTheColour) {
    const BlendMasks m = BlendMasks::Current();
    Surface s(1, 1);
    s.Clear(0x0001);
    // One row: the ramp's only value is b + 1.
    s.Gradient(0, 0, 1, 1, 0, 0, 100, 0, 0, 100, BlendMode::Add, 0);
    // Alpha was 0, so a weighted colour would have added nothing; the full 101 must arrive.
    EXPECT_EQ(s.PixelAt(0, 0), ChannelAdd(1, PackRgb(0, 0, 101), m));
    s.Gradient(0, 0, 1, 1, 0, 0, 0, 0, 0, 0, BlendMode::Grey, 256);     // not a shape mode
    s.Gradient(0, 0, 1, 0, 0, 0, 255, 0, 0, 255, BlendMode::Copy, 256); // no rows
    // Same value as before: neither of the last two calls may touch the pixel.
    EXPECT_EQ(s.PixelAt(0, 0), ChannelAdd(1, PackRgb(0, 0, 101), m));
}

TORIVELA_BOTH_LAYOUTS(GradientTest);

} // namespace
} // namespace torivela
