// Stretched drawing: nearest-pixel sampling, mirroring, the dither table and
// the rules that differ from same-size draws.
#include "blit/BlendMode.h"
#include "blit/DitherTable.h"
#include "blit/PixelOps.h"
#include "blit/SurfaceFixtures.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace torivela {
namespace {

using test::RowOf;
using Row = std::vector<uint16_t>;

// A one-row source whose pixel k is 100 + k.
std::unique_ptr<Surface> Numbered(int32_t width) {
    auto s = std::make_unique<Surface>(width, 1);
    for (int32_t x = 0; x < width; ++x)
        s->SetPixel(x, 0, static_cast<uint16_t>(100 + x));
    return s;
}

Row Columns(const Row& pixels) {
    Row columns;
    for (uint16_t p : pixels)
        columns.push_back(static_cast<uint16_t>(p - 100));
    return columns;
}

TEST(Stretch, NearestColumns) {
    struct Case {
        int32_t sourceWidth, destWidth;
        bool mirrored;
        Row columns;
    } cases[] = {
        {4, 8, false, {0, 0, 1, 1, 2, 2, 3, 3}}, {8, 3, false, {0, 2, 5}},
        {4, 8, true, {3, 3, 2, 2, 1, 1, 0, 0}},  {3, 3, true, {2, 1, 0}},
        {5, 7, false, {0, 0, 1, 2, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto source = Numbered(c.sourceWidth);
        Surface dest(c.destWidth, 1);
        Rect destRect{0, 0, c.destWidth, 1};
        if (c.mirrored) std::swap(destRect.left, destRect.right);
        source->DrawStretched(dest, destRect, source->FullRect(), BlendMode::Copy, 256);
        EXPECT_EQ(Columns(RowOf(dest, 0)), c.columns)
            << c.sourceWidth << " -> " << c.destWidth << (c.mirrored ? " mirrored" : "");
    }
}

TEST(Stretch, RowsAndLeftCut) {
    Surface source(2, 3), dest(4, 6);
    for (int32_t y = 0; y < 3; ++y)
        source.Row(y)[0] = source.Row(y)[1] = 10 + y;
    source.DrawStretched(dest, {0, 0, 4, 6}, source.FullRect(), BlendMode::Copy, 256);
    for (int32_t y = 0; y < 6; ++y)
        EXPECT_EQ(dest.PixelAt(3, y), 10 + y / 2) << y;

    auto wide = Numbered(32);
    Surface screen(64, 1);
    wide->DrawStretched(screen, {-20, 0, 44, 1}, wide->FullRect(), BlendMode::Copy, 256);
    EXPECT_EQ(screen.PixelAt(0, 0), 110); // the first 10 source columns are gone
    EXPECT_EQ(screen.PixelAt(43, 0), 131);
    EXPECT_EQ(screen.PixelAt(44, 0), 0);
}

// A B C D mirrored at scale 2 shows D D C C B B A A; cut at either edge, the
// part that stays on screen is exactly that part of the whole picture.
TEST(Stretch, MirroredCutsKeepTheVisibleColumns) {
    struct Case {
        int32_t left;
        Row columns;
    } cases[] = {
        {-2, {2, 2, 1, 1, 0, 0, 0xFF9C, 0xFF9C}}, // cut two at the left: C C B B A A
        {2, {0xFF9C, 0xFF9C, 3, 3, 2, 2, 1, 1}},  // cut two at the right: D D C C B B
        {-4, {1, 1, 0, 0, 0xFF9C, 0xFF9C, 0xFF9C, 0xFF9C}},
    };
    auto source = Numbered(4);
    for (const auto& c : cases) {
        Surface dest(8, 1);
        source->DrawStretched(dest, {c.left + 8, 0, c.left, 1}, source->FullRect(),
                              BlendMode::Copy, 256);
        EXPECT_EQ(Columns(RowOf(dest, 0)), c.columns) << "left " << c.left;
    }
}

TEST(Stretch, DitherTableLevels) {
    for (int32_t level = 0; level < DitherLevels; ++level) {
        int bits = 0;
        for (const auto& row : DitherPatternFor(level)) {
            for (uint8_t bit : row)
                bits += bit;
        }
        EXPECT_EQ(bits, level);
        // Each level keeps the bits of the one below.
        if (level > 0) {
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    EXPECT_GE(DitherPatternFor(level)[y][x], DitherPatternFor(level - 1)[y][x]);
                }
            }
        }
    }
    EXPECT_EQ(&DitherPatternFor(-3), &DitherPatternFor(0));
    EXPECT_EQ(&DitherPatternFor(99), &DitherPatternFor(16));
}

class StretchModesTest : public test::PixelLayoutTest {};

TEST_P(StretchModesTest, CheckerDithersAtAlpha128) {
    Surface source(4, 4), dest(8, 8);
    source.Clear(0x1234);
    source.DrawStretched(dest, {0, 0, 8, 8}, source.FullRect(), BlendMode::Checker, 128);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(dest.PixelAt(x, y), ((x + y) & 1) ? 0x1234 : 0) << x << "," << y;
        }
    }
}

TEST_P(StretchModesTest, RulesThatDifferFromSameSizeDraws) {
    Surface source(4, 1), dest(4, 1);
    test::Fill(source, {0x1234, 0, 0x0421, 0x0001});
    const Rect whole{0, 0, 4, 1};
    auto stretched = [&](int32_t mode, int32_t alpha, bool key) {
        source.SetColourKeyFlag(key);
        dest.Clear(7);
        source.DrawStretched(dest, whole, whole, mode, alpha);
        return RowOf(dest, 0);
    };
    EXPECT_EQ(stretched(BlendMode::AlphaChanged, 100, false), (Row{7, 7, 7, 7}));
    EXPECT_EQ(stretched(BlendMode::Brighten, 0, false), (Row{0x1234, 0, 0x0421, 1}));
    EXPECT_EQ(stretched(BlendMode::Darken, 255, true), (Row{0x1234, 7, 0x0421, 1}));
    // No solid-fill shortcut: zero sources of an unkeyed picture saturate too,
    // through the packed arithmetic.
    BlendMasks m = BlendMasks::Current();
    const uint16_t white = PackRgb(255, 255, 255);
    Row bright = stretched(BlendMode::Brighten, 255, false);
    EXPECT_EQ(bright[1], white);
    EXPECT_EQ(bright[0], Low16(SatAdd(0x1234, white, m)));
    Row dark = stretched(BlendMode::Darken, 0, false);
    EXPECT_EQ(dark[1], 0);
    EXPECT_EQ(dark[2], Low16(SatSub(0x0421, white, m)));
    EXPECT_EQ(dark[2], Is565() ? 0x0020 : 0); // 5-6-5 keeps a stray green bit here
    // CheckerSilhouette by destination column alone.
    source.SetColourKeyFlag(false);
    Surface tall(4, 2);
    test::Fill(tall, {0x1234, 0, 0x0421, 0x0001, 5, 5, 5, 5});
    Surface out(4, 2);
    tall.DrawStretched(out, {0, 0, 4, 2}, {0, 0, 4, 2}, BlendMode::CheckerSilhouette, 0xAAAA);
    EXPECT_EQ(RowOf(out, 0), (Row{0xAAAA, 0, 0xAAAA, 1}));
    EXPECT_EQ(RowOf(out, 1), (Row{0xAAAA, 5, 0xAAAA, 5}));
}

TORIVELA_BOTH_LAYOUTS(StretchModesTest);

} // namespace
} // namespace torivela
