// Every blend mode of same-size draws on small rows with known results, in
// both layouts: the key test, mirroring, the full-strength rule, the pattern
// modes and the colour-operand shortcuts.
#include "blit/BlendMode.h"
#include "blit/SurfaceFixtures.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using test::Fill;
using test::RowOf;
using Row = std::vector<uint16_t>;

class BlendModeTest : public test::PixelLayoutTest {
protected:
    // Draws a one-row source over a one-row destination and returns the row.
    Row DrawRow(const Row& src, const Row& dst, int32_t mode, int32_t alpha, bool key,
                bool mirrored = false) {
        Surface source(static_cast<int32_t>(src.size()), 1, key);
        Surface dest(static_cast<int32_t>(dst.size()), 1);
        Fill(source, src);
        Fill(dest, dst);
        if (mirrored) {
            source.DrawToMirrored(dest, 0, 0, nullptr, mode, alpha);
        } else {
            source.DrawTo(dest, 0, 0, nullptr, mode, alpha);
        }
        return RowOf(dest, 0);
    }
    uint16_t White() const { return PackRgb(255, 255, 255); }
    uint16_t Max() const { return Is565() ? 0xFFFF : 0x7FFF; } // every channel bit set
};

TEST_P(BlendModeTest, CopyHonoursTheKeyAndMirrors) {
    EXPECT_EQ(DrawRow({0x1234, 0, 1}, {7, 7, 7}, BlendMode::Copy, 256, true), (Row{0x1234, 7, 1}));
    EXPECT_EQ(DrawRow({0x1234, 0, 1}, {7, 7, 7}, BlendMode::Copy, 256, false), (Row{0x1234, 0, 1}));
    EXPECT_EQ(DrawRow({1, 2, 3}, {7, 7, 7}, BlendMode::Copy, 256, false, true), (Row{3, 2, 1}));
    EXPECT_EQ(DrawRow({1, 0, 3}, {7, 7, 7}, BlendMode::Copy, 256, true, true), (Row{3, 7, 1}));
}

TEST_P(BlendModeTest, ModesThatAlwaysSkipZeroSources) {
    const Row src{0, 0x1234}, dst{7, 7};
    // Silhouette takes the colour's low 16 bits whatever the key flag says.
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Silhouette, 0x1F800, false), (Row{7, 0xF800}));
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Grey, 0, false)[0], 7);
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Tint, 0, false)[0], 7);
    EXPECT_EQ(DrawRow(src, dst, BlendMode::CheckerSilhouette, 0xF800, false)[0], 7);
    EXPECT_EQ(DrawRow({0, 0x1234, 0, 0x1234}, {7, 7, 7, 7}, BlendMode::Checker, 0, false),
              (Row{7, 0x1234, 7, 0x1234}));
}

TEST_P(BlendModeTest, CheckerPatternsFollowTheirCoordinates) {
    Surface source(2, 2), dest(4, 4);
    Fill(source, {1, 2, 3, 4});
    source.Draw(dest, 0, 0, BlendMode::Checker, 0);
    EXPECT_EQ(RowOf(dest, 0), (Row{0, 2, 0, 0}));
    EXPECT_EQ(RowOf(dest, 1), (Row{3, 0, 0, 0}));
    dest.Clear(0);
    source.Draw(dest, 1, 0, BlendMode::Checker, 0); // parity of the destination position
    EXPECT_EQ(RowOf(dest, 0), (Row{0, 1, 0, 0}));
    dest.Clear(0);
    source.Draw(dest, 1, 0, BlendMode::Checker, 256); // full strength: a copy
    EXPECT_EQ(RowOf(dest, 0), (Row{0, 1, 2, 0}));

    // CheckerSilhouette: colour on even source-coordinate sums, also when mirrored.
    dest.Clear(0);
    source.Draw(dest, 1, 0, BlendMode::CheckerSilhouette, 0xAAAA);
    EXPECT_EQ(RowOf(dest, 0), (Row{0, 0xAAAA, 2, 0}));
    EXPECT_EQ(RowOf(dest, 1), (Row{0, 3, 0xAAAA, 0}));
    dest.Clear(0);
    source.DrawToMirrored(dest, 0, 0, nullptr, BlendMode::CheckerSilhouette, 0xAAAA);
    EXPECT_EQ(RowOf(dest, 0), (Row{0xAAAA, 1, 0, 0}));
}

TEST_P(BlendModeTest, GreyAndTint) {
    const uint16_t grey = DrawRow({Max()}, {0}, BlendMode::Grey, 0, false)[0];
    EXPECT_EQ(grey, PackRgb(31, 31, 31));
    if (Is565()) {
        EXPECT_EQ(grey, 0x18C3);
    }
    EXPECT_EQ(DrawRow({1}, {Max()}, BlendMode::Tint, 0, false)[0], PackRgb(124, 124, 124));
    EXPECT_EQ(DrawRow({1}, {0}, BlendMode::Tint, Max(), false)[0], PackRgb(124, 124, 124));
}

TEST_P(BlendModeTest, AlphaWeights) {
    const uint16_t half = Is565() ? 0x7BEF : 0x3DEF;
    EXPECT_EQ(DrawRow({Max()}, {0}, BlendMode::Alpha, 128, false)[0], half);
    EXPECT_EQ(DrawRow({Max()}, {0x1234}, BlendMode::Alpha, 7, false)[0], 0x1234 & (Max()));
    // One thirty-second of each channel: only 5-6-5 green (63) keeps a step.
    EXPECT_EQ(DrawRow({Max()}, {0}, BlendMode::Alpha, 8, false)[0], Is565() ? 0x0020 : 0);
    EXPECT_EQ(DrawRow({0x1234, 0}, {5, 5}, BlendMode::Alpha, 256, true), (Row{0x1234, 5}));
    EXPECT_EQ(DrawRow({Max()}, {0}, BlendMode::Alpha, 255, false)[0],
              Is565() ? 0xF7BE : 0x7BDE); // 31/32 of each channel
    // AlphaChanged leaves equal pixels alone, even at alpha 0.
    EXPECT_EQ(DrawRow({0x1234, 0x4321}, {0x1234, 0x1111}, BlendMode::AlphaChanged, 0, false),
              (Row{0x1234, static_cast<uint16_t>(0x1111 & Max())}));
}

TEST_P(BlendModeTest, HalfAddAndSubtract) {
    EXPECT_EQ(DrawRow({Max()}, {0}, BlendMode::Half, 0, false)[0], Is565() ? 0x7BEF : 0x3DEF);
    EXPECT_EQ(DrawRow({0}, {0x1234}, BlendMode::Half, 0, true)[0], 0x1234);
    EXPECT_EQ(DrawRow({0x0010}, {0x001F}, BlendMode::Add, 256, false)[0], 0x001F);
    EXPECT_EQ(DrawRow({0x0010}, {0x0001}, BlendMode::Add, 128, false)[0], 0x0009);
    const uint16_t red = PackRgb(255, 0, 0), darkRed = PackRgb(120, 0, 0);
    EXPECT_EQ(DrawRow({red}, {darkRed}, BlendMode::Subtract, 256, false)[0], 0);
    EXPECT_EQ(DrawRow({0x0010}, {0x001F}, BlendMode::Subtract, 128, false)[0], 0x0017);
    EXPECT_EQ(DrawRow({0}, {0x001F}, BlendMode::Subtract, 256, true)[0], 0x001F);
}

TEST_P(BlendModeTest, BrightenAndDarkenShortcuts) {
    const Row src{0x1234, 0, 0x0421}, dst{7, 7, 7};
    // Exact copies at the neutral ends.
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Brighten, 0, true), (Row{0x1234, 7, 0x0421}));
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Darken, 255, false), (Row{0x1234, 0, 0x0421}));
    // Unkeyed at full strength: a solid fill, zero source pixels included.
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Brighten, 300, false), (Row{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(DrawRow(src, dst, BlendMode::Darken, 0, false), (Row{0, 0, 0}));
    // Keyed at full strength: the all-ones operand.
    const Row keyedUp = DrawRow({0x0020, 0, 0x07E0}, dst, BlendMode::Brighten, 255, true);
    const Row keyedDown = DrawRow({0x0010, 0, 0x1234}, dst, BlendMode::Darken, 0, true);
    if (Is565()) {
        EXPECT_EQ(keyedUp, (Row{0xFFDF, 7, 0x07DF}));
        EXPECT_EQ(keyedDown, (Row{0x0020, 7, 0})); // green's lowest bit survives in some
    } else {
        EXPECT_EQ(keyedUp, (Row{0xFFFF, 7, 0xFFFF}));
        EXPECT_EQ(keyedDown, (Row{0, 7, 0}));
    }
    // In between, a saturating add of a grey.
    EXPECT_EQ(DrawRow({0x0001}, {7}, BlendMode::Brighten, 64, false)[0], PackRgb(64, 64, 64) + 1);
}

TEST_P(BlendModeTest, AddColourCopy) {
    Surface source(3, 1, true), dest(3, 1);
    Fill(source, {0x0001, 0, 0x001F});
    dest.Clear(7);
    source.DrawAddColour(0x10001, dest, 0, 0, nullptr, BlendMode::Copy, 256);
    EXPECT_EQ(RowOf(dest, 0), (Row{0x0002, 7, 0x001F}));
    dest.Clear(7);
    source.DrawAddColour(0x0001, dest, 0, 0, nullptr, BlendMode::Alpha, 256); // other modes
    EXPECT_EQ(RowOf(dest, 0), (Row{7, 7, 7}));
}

TEST_P(BlendModeTest, UnknownModesChangeNothing) {
    for (int32_t mode : {12, 14, -1, 1000}) {
        EXPECT_EQ(DrawRow({0x1234, 1}, {7, 7}, mode, 256, false), (Row{7, 7})) << mode;
    }
}

TORIVELA_BOTH_LAYOUTS(BlendModeTest);

} // namespace
} // namespace torivela
