// The fast blit routines against the per-pixel reference on random surfaces:
// every mode, keyed and unkeyed, plain and mirrored, clipped at every edge,
// same-size and stretched, in both layouts, on every blit path (portable,
// SSE2, AVX2, AVX-512) this processor runs.
#include "blit/BlendMode.h"
#include "blit/BlitPath.h"
#include "blit/ReferenceBlend.h"
#include "blit/SurfaceFixtures.h"
#include "core/PixelFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

namespace torivela {
namespace {

using test::CopyPixels;
using test::FillRandom;
using test::SamePixels;

// Raw numbers are used because the draws take the mode as an integer. The -1 lies below the run
// from 0 to 14, so both sides must also agree on a number outside it.
constexpr int32_t Modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1};

// Alphas at the edges of each mode's range, beyond them, and random colours.
int32_t PickAlpha(std::mt19937& rng) {
    // Several neighbours straddle a step of alpha >> 3, the weight in 32nds: 7 and 8 give 0 and 1,
    // 127 and 128 give 15 and 16, 255 and 256 give 31 and 32. The last entry needs more than 16
    // bits.
    static const int32_t notable[] = {0, 1, 7, 8, 127, 128, 255, 256, 257, 271, 300, -5, 0x1F800};
    if (rng() % 2) return notable[rng() % std::size(notable)];
    return static_cast<int32_t>(rng() % 0x10000);
}

using LayoutAndPath = std::tuple<PixelLayout, BlitPath>;

// Layout and blit path are settings shared by the whole process, so the fixture sets both before a
// test body runs and puts them back afterwards. The bodies draw the same thing twice, by the
// reference and by the fast routine, and compare the surfaces.
class FastVsReferenceTest : public ::testing::TestWithParam<LayoutAndPath> {
protected:
    // The seed is fixed and gtest builds a new fixture for each test, so a failing round comes up
    // again on the next run.
    std::mt19937 rng{1234};
    // Read while the fixture is constructed, which is before SetUp changes the path.
    BlitPath previousPath = ActiveBlitPath();

    void SetUp() override {
        SetPixelLayout(std::get<0>(GetParam()));
        // A fatal failure in SetUp makes gtest skip the body. Without it a path that could not be
        // chosen would be reported under its own name while another one ran.
        ASSERT_TRUE(SetBlitPath(std::get<1>(GetParam())));
    }
    void TearDown() override {
        SetPixelLayout(PixelLayout::Rgb565);
        SetBlitPath(previousPath);
    }

    // Gives -20 to size + 19, so draws hang over either edge or miss the surface. For 53 the
    // remainder runs from 0 to 92 and the result from -20 to 72.
    int32_t Coordinate(int32_t size) {
        return static_cast<int32_t>(rng() % static_cast<uint32_t>(size + 40)) - 20;
    }
};

TEST_P(FastVsReferenceTest, SameSizeDraws) {
    Surface source(37, 23), dest(53, 31), expected(53, 31);
    for (int round = 0; round < 3000; ++round) {
        FillRandom(source, rng);
        FillRandom(dest, rng);
        // Blending reads the destination, so both surfaces must start from the same pixels. The
        // copy has to come after the random fill and before either draw.
        CopyPixels(dest, expected);
        source.SetColourKeyFlag(rng() % 2);
        const int32_t mode = Modes[rng() % std::size(Modes)], alpha = PickAlpha(rng);
        const bool mirrored = rng() % 2;
        int32_t l = static_cast<int32_t>(rng() % 37), t = static_cast<int32_t>(rng() % 23);
        // The right edge lies between l + 1 and 37, so the rectangle is never empty and never
        // leaves the source: with l = 36 the remainder is 0 and the width 1.
        Rect rect{l, t, l + 1 + static_cast<int32_t>(rng() % (37 - l)),
                  t + 1 + static_cast<int32_t>(rng() % (23 - t))};
        const int32_t x = Coordinate(53), y = Coordinate(31);

        // With no region the expected surface stays a plain copy, and the fast draw must then
        // change nothing. The reference gets its mode through EffectiveMode, while the fast draw
        // receives mode and alpha as picked.
        if (auto region = ClipBlit(dest.FullRect(), source.FullRect(), x, y, rect, mirrored)) {
            ReferenceBlit(source, expected, *region, EffectiveMode(mode, alpha), alpha,
                          source.ColourKeyFlag(), mirrored);
        }
        if (mirrored) {
            source.DrawToMirrored(dest, x, y, &rect, mode, alpha);
        } else {
            source.DrawTo(dest, x, y, &rect, mode, alpha);
        }
        ASSERT_TRUE(SamePixels(expected, dest))
            << "mode " << mode << " alpha " << alpha << " key " << source.ColourKeyFlag()
            << " mirrored " << mirrored << " at " << x << "," << y;
    }
}

TEST_P(FastVsReferenceTest, AddColourDraws) {
    Surface source(40, 9), dest(45, 12), expected(45, 12);
    for (int round = 0; round < 500; ++round) {
        FillRandom(source, rng);
        FillRandom(dest, rng);
        CopyPixels(dest, expected);
        source.SetColourKeyFlag(rng() % 2);
        // About a quarter of the rounds take 0 or 0xFFFF, the ends of the 16-bit range; the others
        // may also have bits set above the low 16.
        uint32_t colour = rng() % 4 == 0 ? (rng() % 2 ? 0 : 0xFFFF) : rng();
        const int32_t x = Coordinate(45), y = Coordinate(12);
        if (auto region =
                ClipBlit(dest.FullRect(), source.FullRect(), x, y, source.FullRect(), false)) {
            ReferenceAddColour(source, expected, *region, colour, source.ColourKeyFlag());
        }
        source.DrawAddColour(colour, dest, x, y, nullptr, 0, 256);
        ASSERT_TRUE(SamePixels(expected, dest)) << "colour " << colour << " at " << x << "," << y;
    }
}

// The source turned left to right.
void FlipColumns(const Surface& source, Surface& flipped) {
    // Column x goes to width - 1 - x, so in 29 columns 0 becomes 28. The flipped surface must be
    // at least as large as the source.
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            flipped.Row(y)[source.Width() - 1 - x] = source.Row(y)[x];
    // The reference takes its key flag from whichever surface it draws, so the flag has to travel
    // with the pixels.
    flipped.SetColourKeyFlag(source.ColourKeyFlag());
}

// A mirrored stretch is checked against the plain stretch of the flipped
// source, so that a clipped mirrored draw must show exactly the columns the
// same clipping shows of the picture seen in a mirror.
TEST_P(FastVsReferenceTest, StretchedDraws) {
    Surface source(29, 17), flipped(29, 17), dest(61, 43), expected(61, 43);
    for (int round = 0; round < 3000; ++round) {
        FillRandom(source, rng);
        FillRandom(dest, rng);
        CopyPixels(dest, expected);
        source.SetColourKeyFlag(rng() % 2);
        const int32_t mode = Modes[rng() % std::size(Modes)], alpha = PickAlpha(rng);
        // Source rectangles may reach outside the source; scales from 1/4 to 4.
        int32_t sl = Coordinate(29) / 2, st = Coordinate(17) / 2;
        // The left edge lies between -10 and 24 and the width between 1 and 29, so some rectangles
        // miss the 29 columns altogether.
        Rect sourceRect{sl, st, sl + 1 + static_cast<int32_t>(rng() % 29),
                        st + 1 + static_cast<int32_t>(rng() % 17)};
        int32_t dl = Coordinate(61), dt = Coordinate(43);
        Rect destRect{dl, dt, dl + 1 + static_cast<int32_t>(rng() % 90),
                      dt + 1 + static_cast<int32_t>(rng() % 60)};
        const bool mirrored = rng() % 2;
        const Rect normalised = destRect;
        // Swapped left and right edges are how DrawStretched is asked for a mirrored draw. The
        // ordered copy is kept for the clipping and the failure message.
        if (mirrored) std::swap(destRect.left, destRect.right);

        const Surface* drawn = &source;
        Rect drawnRect = sourceRect;
        if (mirrored) {
            FlipColumns(source, flipped);
            drawn = &flipped;
            // Columns 3 to 10 of 29 become 19 to 26 in the flipped picture. Both new edges come
            // from sourceRect, since each depends on the opposite old one.
            drawnRect.left = source.Width() - sourceRect.right;
            drawnRect.right = source.Width() - sourceRect.left;
        }
        // The mirroring is already in the flipped pixels, so the clip and the reference are both
        // told false; true would turn the picture back.
        if (auto region =
                ClipStretch(dest.FullRect(), drawn->FullRect(), normalised, drawnRect, false)) {
            ReferenceStretch(*drawn, expected, *region, false, EffectiveMode(mode, alpha), alpha,
                             drawn->ColourKeyFlag());
        }
        source.DrawStretched(dest, destRect, sourceRect, mode, alpha);
        ASSERT_TRUE(SamePixels(expected, dest))
            << "mode " << mode << " alpha " << alpha << " key " << source.ColourKeyFlag()
            << " mirrored " << mirrored << " dest " << normalised.left << ".." << normalised.right
            << " source " << sourceRect.left << ".." << sourceRect.right;
    }
}

// Wide rows exercise the four-register and one-register groups of each path
// (8, 16 and 32 pixels a register) and their tails.
TEST_P(FastVsReferenceTest, WideRowsUseEveryVectorGroup) {
    Surface source(300, 3), dest(300, 3), expected(300, 3);
    for (int32_t mode : {0, 2, 3, 4, 5, 7, 9, 10, 11}) {
        for (int32_t alpha : {0, 100, 128, 255, 256, 0xF81F}) {
            for (int32_t width :
                 {1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 127, 128, 129, 191, 300}) {
                FillRandom(source, rng);
                FillRandom(dest, rng);
                CopyPixels(dest, expected);
                source.SetColourKeyFlag(width % 2);
                Rect rect{0, 0, width, 3};
                ReferenceBlit(source, expected, {0, 0, 0, 0, width, 3}, EffectiveMode(mode, alpha),
                              alpha, source.ColourKeyFlag(), false);
                source.DrawTo(dest, 0, 0, &rect, mode, alpha);
                ASSERT_TRUE(SamePixels(expected, dest))
                    << "mode " << mode << " alpha " << alpha << " width " << width;
            }
        }
    }
}

// Every destination value under the arithmetic modes, each surface drawn as one
// block (the whole-surface span of a path): every field's carry and clamp meets
// every state of the other fields, including both six-bit greens full.
TEST_P(FastVsReferenceTest, ArithmeticModesMeetEveryDestinationValue) {
    Surface source(256, 256), dest(256, 256), expected(256, 256);
    for (int32_t mode : {2, 3, 4, 7, 9, 10, 11}) {
        for (int32_t alpha : {20, 100, 128, 171, 256}) {
            FillRandom(source, rng);
            for (int32_t y = 0; y < 256; ++y)
                for (int32_t x = 0; x < 256; ++x)
                    dest.Row(y)[x] = static_cast<uint16_t>(y << 8 | x);
            CopyPixels(dest, expected);
            source.SetColourKeyFlag((mode + alpha) % 2);
            ReferenceBlit(source, expected, {0, 0, 0, 0, 256, 256}, EffectiveMode(mode, alpha),
                          alpha, source.ColourKeyFlag(), false);
            source.Draw(dest, 0, 0, mode, alpha);
            ASSERT_TRUE(SamePixels(expected, dest)) << "mode " << mode << " alpha " << alpha;
        }
    }
}

// Every alpha of the weighted and arithmetic modes, keyed and not, on rows of
// an odd width that start off any register boundary: each weight's kernel and
// each grey's colour form, with every path's tail.
TEST_P(FastVsReferenceTest, EveryAlphaOnOddUnalignedRows) {
    Surface source(37, 3), dest(45, 5), expected(45, 5);
    for (int32_t mode : {2, 3, 4, 5, 9, 10, 11}) {
        for (int32_t alpha = 0; alpha <= 256; ++alpha) {
            FillRandom(source, rng);
            FillRandom(dest, rng);
            CopyPixels(dest, expected);
            source.SetColourKeyFlag(alpha % 2);
            ReferenceBlit(source, expected, {3, 1, 0, 0, 37, 3}, EffectiveMode(mode, alpha), alpha,
                          source.ColourKeyFlag(), false);
            source.Draw(dest, 3, 1, mode, alpha);
            ASSERT_TRUE(SamePixels(expected, dest)) << "mode " << mode << " alpha " << alpha;
        }
    }
}

// Every source value under colours whose fields sit at the edges of their
// ranges: a full green (whose carry reaches red in the scalar form), one short
// of full, odd greens, full and empty red and blue, keyed and not.
TEST_P(FastVsReferenceTest, AddColourMeetsEverySourceValue) {
    Surface source(256, 256), dest(256, 256), expected(256, 256);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            source.Row(y)[x] = static_cast<uint16_t>(y << 8 | x);
    const uint32_t colours[] = {0x07E0, 0x07C0, 0x0020, 0x0821, 0xF81F, 0xF800, 0x001F,
                                0x8410, 0x7BEF, 0xFFDF, 0xFFFE, 0x03E0, 0x7C1F, 0x1234};
    for (uint32_t colour : colours) {
        for (bool key : {false, true}) {
            FillRandom(dest, rng);
            CopyPixels(dest, expected);
            source.SetColourKeyFlag(key);
            ReferenceAddColour(source, expected, {0, 0, 0, 0, 256, 256}, colour, key);
            source.DrawAddColour(colour, dest, 0, 0, nullptr, 0, 256);
            ASSERT_TRUE(SamePixels(expected, dest)) << "colour " << colour << " key " << key;
        }
    }
}

// A narrow surface drawn onto itself a row lower: each row reads the row the
// one before it has just written, as pixel by pixel (a register may hold more
// than a row).
TEST_P(FastVsReferenceTest, DrawsOntoThemselvesReadWhatTheyWrote) {
    Surface surface(12, 10), expected(12, 10);
    for (int32_t mode : {2, 3, 4, 7, 9, 10, 11}) {
        FillRandom(surface, rng);
        CopyPixels(surface, expected);
        // Source and destination are the same surface: rows 0 to 8 go to rows 1 to 9, and row 2
        // must blend with row 1 as already changed. The tenth source row falls off the bottom.
        ReferenceBlit(expected, expected, {0, 1, 0, 0, 12, 9}, EffectiveMode(mode, 100), 100, false,
                      false);
        surface.Draw(surface, 0, 1, mode, 100);
        ASSERT_TRUE(SamePixels(expected, surface)) << "mode " << mode;
    }
}

// Short rows drawn onto themselves a few pixels to the right: pixel by pixel,
// each pixel of the last few (fewer than a register holds) reads pixels the
// row has just written.
TEST_P(FastVsReferenceTest, ShortRowsDrawnOntoThemselvesSideways) {
    Surface surface(12, 6), expected(12, 6);
    const Rect part{0, 0, 7, 6};
    for (int32_t mode : {2, 3, 4, 7, 9, 10, 11}) {
        FillRandom(surface, rng);
        CopyPixels(surface, expected);
        ReferenceBlit(expected, expected, {3, 0, 0, 0, 7, 6}, EffectiveMode(mode, 100), 100, false,
                      false);
        surface.DrawTo(surface, 3, 0, &part, mode, 100);
        ASSERT_TRUE(SamePixels(expected, surface)) << "mode " << mode;
    }
}

// Long rows drawn onto themselves a few pixels to the right, fewer than a
// path's registers of a step (4 x 8, 4 x 16, 4 x 32) or more: pixel by pixel,
// each pixel reads the one drawn that many pixels before (a plain copy moves
// like memmove instead).
TEST_P(FastVsReferenceTest, LongRowsDrawnOntoThemselvesSideways) {
    Surface surface(400, 2), expected(400, 2);
    const Rect part{0, 0, 190, 2};
    for (int32_t mode : {2, 3, 4, 5, 7, 9, 10, 11}) {
        for (int32_t shift : {1, 3, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200}) {
            FillRandom(surface, rng);
            CopyPixels(surface, expected);
            ReferenceBlit(expected, expected, {shift, 0, 0, 0, 190, 2}, EffectiveMode(mode, 100),
                          100, false, false);
            surface.DrawTo(surface, shift, 0, &part, mode, 100);
            ASSERT_TRUE(SamePixels(expected, surface)) << "mode " << mode << " shift " << shift;
        }
    }
}

// Same-width and double-width stretches take their own row paths.
TEST_P(FastVsReferenceTest, StretchesAtScaleOneAndTwo) {
    // The reference below is told that the key is on, so the source has to be keyed from its
    // construction. The destination holds the largest stretch, which ends at column 79 and row 12,
    // so nothing is clipped.
    Surface source(40, 6, true), dest(100, 14), expected(100, 14);
    for (int32_t mode : {0, 3, 4, 6, 7, 10, 13}) {
        for (int32_t scale : {1, 2}) {
            for (bool mirrored : {false, true}) {
                FillRandom(source, rng);
                FillRandom(dest, rng);
                CopyPixels(dest, expected);
                const Rect sourceRect{3, 1, 40, 6};
                // The source part is 37 columns by 5 rows. Neither 37 nor its double, 74, is a
                // multiple of 8, so rows also end in a partial group.
                const StretchRegion region{5, 2, 37 * scale, 5 * scale, 3, 1, 37, 5};
                Rect destRect{5, 2, 5 + 37 * scale, 2 + 5 * scale};
                if (mirrored) std::swap(destRect.left, destRect.right);
                // Here the reference does the mirroring itself instead of drawing a flipped
                // picture. The mode is passed without EffectiveMode, so a mode added to the list
                // must be one that alpha 100 leaves unchanged.
                ReferenceStretch(source, expected, region, mirrored, mode, 100, true);
                source.DrawStretched(dest, destRect, sourceRect, mode, 100);
                ASSERT_TRUE(SamePixels(expected, dest))
                    << "mode " << mode << " scale " << scale << " mirrored " << mirrored;
            }
        }
    }
}

// gtest accepts only letters, digits and underscores in these names and requires them to be
// unique, which also binds what BlitPathName may return.
std::string CaseName(const ::testing::TestParamInfo<LayoutAndPath>& info) {
    return std::string(std::get<0>(info.param) == PixelLayout::Rgb565 ? "Rgb565_" : "Rgb555_") +
           BlitPathName(std::get<1>(info.param));
}

// Each layout is paired with each available path. A path this processor cannot run is absent from
// the list and so gets no case, rather than a failing one.
INSTANTIATE_TEST_SUITE_P(LayoutsAndPaths, FastVsReferenceTest,
                         ::testing::Combine(::testing::Values(PixelLayout::Rgb565,
                                                              PixelLayout::Rgb555),
                                            ::testing::ValuesIn(AvailableBlitPaths())),
                         CaseName);

} // namespace
} // namespace torivela
