// The packed pixel arithmetic: the documented values (5-6-5 green quirk
// included). The vector forms are checked through every blit path in
// FastVsReferenceTest.
#include "blit/PixelOps.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace torivela {
namespace {

TEST(PixelOps, SaturatingValuesIn565) {
    // The masks come from a named layout and not from the current one, so these tests do not
    // depend on what another test has set.
    BlendMasks m = BlendMasks::Of(PixelFormat(PixelLayout::Rgb565));
    EXPECT_EQ(Low16(SatAdd(0x07E0, 0x07E0, m)), 0x0FC0); // green's carry moves into red
    EXPECT_EQ(Low16(SatSub(0x0000, 0x0821, m)), 0x0020);
    EXPECT_EQ(Low16(SatAdd(0x001F, 0x0010, m)), 0x001F);
    EXPECT_EQ(Low16(SatSub(0x7800, 0xF800, m)), 0x0000);
    EXPECT_EQ(Low16(SatAdd(0x0020, 0xFFFFFFFF, m)), 0xFFDF);
    EXPECT_EQ(Low16(SatAdd(0x07E0, 0xFFFFFFFF, m)), 0x07DF);
    EXPECT_EQ(Low16(SatAdd(0xF800, 0xF800, m)), 0xF800);
    EXPECT_EQ(Low16(HalfMix(0xFFFF, 0, m)), 0x7BEF);
    // The weight counts in 32nds and the result is rounded down: 31 * 16 / 32 gives 15 in red and
    // blue, and green goes from 63 to 31.
    EXPECT_EQ(Low16(Scale(0xFFFF, 16, m)), 0x7BEF);
    EXPECT_EQ(Low16(Scale(0xFFFF, 32, m)), 0xFFFF);
    EXPECT_EQ(Low16(Scale(0xFFFF, 0, m)), 0);
}

TEST(PixelOps, SaturatingValuesIn555AreExact) {
    BlendMasks m = BlendMasks::Of(PixelFormat(PixelLayout::Rgb555));
    EXPECT_EQ(Low16(SatAdd(0x03E0, 0x03E0, m)), 0x03E0);
    EXPECT_EQ(Low16(HalfMix(0x7FFF, 0, m)), 0x3DEF);
    EXPECT_EQ(Low16(SatAdd(0x1234, 0xFFFFFFFF, m)), 0xFFFF);
    EXPECT_EQ(Low16(SatSub(0x1234, 0xFFFFFFFF, m)), 0x0000);
    // Exact per-channel saturation for every pair of 5-bit values.
    for (uint32_t a = 0; a < 32; ++a) {
        for (uint32_t b = 0; b < 32; ++b) {
            // The same value in all three channels makes a carry or borrow between neighbours
            // visible. For 20 and 15 the sum stops at 31 in each channel and the pixel is 0x7FFF.
            uint32_t pa = a << 10 | a << 5 | a, pb = b << 10 | b << 5 | b;
            uint32_t sum = std::min(a + b, 31u), diff = a > b ? a - b : 0;
            ASSERT_EQ(Low16(SatAdd(pa, pb, m)), sum << 10 | sum << 5 | sum);
            ASSERT_EQ(Low16(SatSub(pa, pb, m)), diff << 10 | diff << 5 | diff);
        }
    }
}

// Unlike SatAdd, no carry leaves green here. Low16 is not applied, so the bits above the pixel
// must be 0 as well. In the second case red is 30 + 2, held at 31, and blue is 1.
TEST(PixelOps, ChannelAddAndSubtractAreExactIn565) {
    BlendMasks m = BlendMasks::Of(PixelFormat(PixelLayout::Rgb565));
    EXPECT_EQ(ChannelAdd(0x07E0, 0x07E0, m), 0x07E0u);
    EXPECT_EQ(ChannelAdd(0xF000, 0x1001, m), 0xF801u);
    EXPECT_EQ(ChannelSub(0x0020, 0x0821, m), 0x0000u);
    EXPECT_EQ(ChannelSub(0xFFFF, 0x0821, m), 0xF7DEu);
}

} // namespace
} // namespace torivela
