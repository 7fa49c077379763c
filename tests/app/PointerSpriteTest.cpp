// The game's pointer at 1x-3x: every pixel of the arrow becomes a square of
// `scale` pixels, the tip stays where the pointer is, and the edges clip.
#include "app/PointerSprite.h"
#include "display/Surface.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// The drawn pixels of a surface cleared to a marker colour.
int32_t Touched(Surface& surface, uint16_t clear) {
    uint16_t* p = surface.Lock(0);
    int32_t n = 0;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            n += p[static_cast<size_t>(y) * static_cast<size_t>(surface.Pitch()) +
                   static_cast<size_t>(x)] != clear;
    surface.Unlock(false);
    return n;
}

TEST(PointerSprite, ScalesEachPixelIntoASquareAndClips) {
    constexpr uint16_t Clear = 0x1234;
    int32_t single = 0;
    for (int32_t scale : {1, 2, 3}) {
        Surface surface(80, 80);
        surface.FillRect(0, 0, 80, 80, Clear, 0, 256);
        DrawPointerSprite(surface, 10, 10, scale);
        const int32_t n = Touched(surface, Clear);
        if (scale == 1) single = n;
        EXPECT_EQ(n, single * scale * scale) << scale;
        uint16_t* p = surface.Lock(0);
        const auto at = [&](int32_t x, int32_t y) {
            return p[static_cast<size_t>(y) * static_cast<size_t>(surface.Pitch()) +
                     static_cast<size_t>(x)];
        };
        EXPECT_EQ(at(10, 10), surface.PackRgb(0, 0, 0)) << "the tip stays at the pointer";
        EXPECT_EQ(at(9, 10), Clear);
        EXPECT_EQ(at(10 + scale - 1, 10 + scale - 1), surface.PackRgb(0, 0, 0)) << scale;
        surface.Unlock(false);
    }
    // Out-of-range scales are held to 1-3; a pointer at the corner clips.
    Surface small(8, 8);
    small.FillRect(0, 0, 8, 8, Clear, 0, 256);
    DrawPointerSprite(small, 6, 6, 9);
    EXPECT_EQ(Touched(small, Clear), 4) << "only the 3x tip's 2 x 2 corner is inside";
}

} // namespace
} // namespace torivela
