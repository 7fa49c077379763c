// The text renderer's arithmetic in both pixel layouts: every glyph code
// opaque and translucent, the colour ramp, clipping, gaps and string ends.
#include "text/TextRenderer.h"
#include "text/FontFile.h"
#include "text/FontWriter.h"

#include "blit/SurfaceFixtures.h"
#include "display/PixelLayoutFixture.h"
#include "display/Surface.h"

#include <bit>
#include <cstring>
#include <memory>
#include <random>

namespace torivela {
namespace {

// Each channel times w / 32, rounded down, one channel at a time.
uint16_t ChannelScale(uint16_t c, uint32_t w) {
    const PixelFormat& f = CurrentPixelFormat();
    uint32_t out = 0;
    for (uint32_t mask : {f.RedMask(), f.GreenMask(), f.BlueMask()}) {
        const int shift = std::countr_zero(mask);
        out |= ((((c & mask) >> shift) * w) / 32) << shift;
    }
    return static_cast<uint16_t>(out);
}

// What a glyph pixel of `code` in a row of colour `ramp` makes of `d`.
uint16_t Expected(uint32_t code, uint16_t d, uint16_t ramp, int32_t alpha) {
    static constexpr uint32_t shade[7] = {14, 16, 17, 22, 26, 29, 32};
    static constexpr uint32_t darken[7] = {1, 2, 3, 6, 13, 14, 16};
    if (code == 0) return d;
    if (alpha >= 256) {
        if (code == 1) return 1;
        if (code <= 8)
            return ChannelScale(d, darken[code - 2]) ? ChannelScale(d, darken[code - 2]) : 1;
        return ChannelScale(ramp, shade[code - 9]);
    }
    const uint32_t a = static_cast<uint32_t>(alpha) / 8;
    const uint32_t inv = 32 - a;
    if (code == 1) return ChannelScale(d, inv);
    if (code <= 8) return ChannelScale(d, std::min<uint32_t>(32, darken[code - 2] + inv));
    return static_cast<uint16_t>(ChannelScale(d, inv) +
                                 ChannelScale(ChannelScale(ramp, a), shade[code - 9]));
}

class TextRendererTest : public test::PixelLayoutTest {
protected:
    // W = 16, H = 2. 'A' holds the codes 0-7 in row 0 and 8-15 in row 1;
    // 'B' holds 9 10 11 12 13 14 15 9 in both rows; 0x8140 has no glyph.
    void SetUp() override {
        test::PixelLayoutTest::SetUp();
        FontImage image(16, 2);
        for (int x = 0; x < 8; ++x) {
            image.SetHalfPixel('A', x, 0, static_cast<uint8_t>(x));
            image.SetHalfPixel('A', x, 1, static_cast<uint8_t>(8 + x));
            for (int y = 0; y < 2; ++y)
                image.SetHalfPixel('B', x, y, static_cast<uint8_t>(x == 7 ? 9 : 9 + x));
        }
        image.SetFullPixel(0x8141, 0, 0, 15);
        ASSERT_TRUE(font.Parse(image.Serialize()));
        ramp = {PackRgb(255, 255, 255), PackRgb(0, 128, 255)};
    }
    uint16_t Shade(int row, uint32_t code) const { return ChannelScale(ramp[row], code); }

    FontFile font;
    std::vector<uint16_t> ramp;
};

TEST_P(TextRendererTest, ScaleMatchesChannelByChannel) {
    Surface s(1, 1);
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const uint16_t c = test::InterestingPixel(rng);
        const uint32_t w = rng() % 33;
        ASSERT_EQ(ScaleColour(c, w, s.PairMaskRbHigh(), s.PairMaskGHigh()), ChannelScale(c, w))
            << std::hex << c << " " << std::dec << w;
    }
}

TEST_P(TextRendererTest, EveryCodeOverEveryKindOfPixel) {
    std::mt19937 rng(11);
    for (int32_t alpha : {256, 1000, 255, 128, 8, 7, 1}) {
        Surface s(8, 2);
        test::FillRandom(s, rng);
        Surface before(8, 2);
        test::CopyPixels(s, before);
        DrawText(&font, s, "A", 0, 0, ramp, alpha);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const uint32_t code = static_cast<uint32_t>(y * 8 + x);
                ASSERT_EQ(s.PixelAt(x, y), Expected(code, before.PixelAt(x, y), ramp[y], alpha))
                    << "alpha " << alpha << " code " << code;
            }
        if (alpha == 7) {
            // a = 0: no pixel changes (beyond losing a 5-5-5 pixel's unused top bit).
            const uint16_t valid = Is565() ? 0xFFFF : 0x7FFF;
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 8; ++x)
                    EXPECT_EQ(s.PixelAt(x, y), before.PixelAt(x, y) & valid);
        }
    }
}

TEST_P(TextRendererTest, DarkeningNeverWritesTheColourKey) {
    // Code 2 scales by 1/32: over white 5-6-5 keeps one step of green; over
    // black (and over 5-5-5 white) the result 0 is written as 1.
    Surface s(8, 2);
    s.Clear(PackRgb(255, 255, 255));
    DrawText(&font, s, "A", 0, 0, ramp, 256);
    EXPECT_EQ(s.PixelAt(2, 0), Is565() ? 0x0020 : 0x0001);
    EXPECT_EQ(s.PixelAt(1, 0), 1); // code 1: solid black
    s.Clear(0);
    DrawText(&font, s, "A", 0, 0, ramp, 256);
    for (int32_t x = 1; x < 8; ++x)
        EXPECT_EQ(s.PixelAt(x, 0), 1) << x;
    EXPECT_EQ(s.PixelAt(0, 0), 0); // code 0 leaves the pixel
}

TEST_P(TextRendererTest, ClippingKeepsEachPixelItsOwnColumnAndRow) {
    Surface s(8, 2);
    DrawText(&font, s, "B", -3, 0, ramp, 256);
    // Column 0 shows glyph column 3 (a low nibble), code 12.
    const uint32_t levels[8] = {14, 16, 17, 22, 26, 29, 32, 14};
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(s.PixelAt(x, 0), Shade(0, levels[x + 3])) << x;
    EXPECT_EQ(s.PixelAt(5, 0), 0);

    Surface t(8, 2);
    DrawText(&font, t, "B", 0, -1, ramp, 256);
    // Row 0 shows glyph row 1 in ramp colour 1; row 1 is below the glyph.
    for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(t.PixelAt(x, 0), Shade(1, levels[x])) << x;
    EXPECT_EQ(test::RowOf(t, 1), std::vector<uint16_t>(8, 0));
}

TEST_P(TextRendererTest, GapsEdgesAndStringEnds) {
    const uint16_t full = Shade(0, 32);
    {
        // A code without a glyph leaves a gap of its full width.
        Surface s(40, 1);
        DrawText(&font, s,
                 "B\x81\x40"
                 "B",
                 0, 0, ramp, 256);
        EXPECT_EQ(s.PixelAt(6, 0), full);
        EXPECT_EQ(s.PixelAt(8, 0), 0);
        EXPECT_EQ(s.PixelAt(23, 0), 0);
        EXPECT_EQ(s.PixelAt(24 + 6, 0), full);
    }
    {
        // Past the right edge: the second B is cut, the rest never drawn.
        Surface s(10, 1);
        DrawText(&font, s, "BBBBBB", 0, 0, ramp, 256);
        EXPECT_EQ(s.PixelAt(9, 0), Shade(0, 16));
    }
    {
        // A lead byte just before the end: the text stops at the zero.
        const auto text = std::make_unique<char[]>(3);
        std::memcpy(text.get(), "B\x81", 3);
        Surface s(40, 1);
        DrawText(&font, s, text.get(), 0, 0, ramp, 256);
        EXPECT_EQ(s.PixelAt(6, 0), full);
        EXPECT_EQ(s.PixelAt(8, 0), 0);
    }
    {
        // An empty text draws nothing and leaves the surface unlocked; a held
        // lock stays held.
        Surface s(4, 1);
        DrawText(&font, s, "", 0, 0, ramp, 256);
        EXPECT_EQ(s.LockState(), 0u);
        s.Lock(1);
        DrawText(&font, s, "B", 0, 0, ramp, 256);
        EXPECT_EQ(s.LockState(), 1u);
        EXPECT_EQ(s.PixelAt(0, 0), Shade(0, 14));
    }
}

TORIVELA_BOTH_LAYOUTS(TextRendererTest);

} // namespace
} // namespace torivela
