// Clipping of same-size and stretched draws, and how drawing meets locks.
#include "blit/BlitClip.h"
#include "blit/BlendMode.h"
#include "blit/PixelOps.h"
#include "blit/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace torivela {
namespace {

// Rect is half open: right and bottom name the first column and row past the area. Screen is the
// destination's bounds and Sprite the bounds of the source surface, so its last column is 31.
constexpr Rect Screen{0, 0, 640, 480};
constexpr Rect Sprite{0, 0, 32, 32};

// BlitRegion lists destination x and y, then source x and y, then width and height. The expected
// value is nullopt where no pixel is left to draw, so callers need no check for an empty region.
struct ClipCase {
    const char* what;
    int32_t x, y;
    Rect source;
    bool mirrored;
    std::optional<BlitRegion> expected;
};

// The source x of a region is its lowest column, mirrored or not. At x = 630 ten columns fit on
// the screen; mirrored, they show source columns 31 down to 22, so the region starts at 22. The
// INT_MAX rows hold positions where adding the 32 pixel size no longer fits in 32 bits.
TEST(BlitClip, SameSizeTable) {
    const ClipCase cases[] = {
        {"inside", 5, 6, Sprite, false, BlitRegion{5, 6, 0, 0, 32, 32}},
        {"left cut", -10, 5, Sprite, false, BlitRegion{0, 5, 10, 0, 22, 32}},
        {"left cut mirrored: source loses its right", -10, 5, Sprite, true,
         BlitRegion{0, 5, 0, 0, 22, 32}},
        {"right cut mirrored: source loses its left", 630, 5, Sprite, true,
         BlitRegion{630, 5, 22, 0, 10, 32}},
        {"bottom-right corner", 630, 470, Sprite, false, BlitRegion{630, 470, 0, 0, 10, 10}},
        {"top cut", 0, -31, Sprite, false, BlitRegion{0, 0, 0, 31, 32, 1}},
        {"touching the left edge", -32, 0, Sprite, false, std::nullopt},
        {"touching the bottom edge", 0, 480, Sprite, false, std::nullopt},
        {"empty source", 0, 0, Rect{4, 4, 4, 8}, false, std::nullopt},
        {"reversed source", 0, 0, Rect{8, 0, 4, 8}, false, std::nullopt},
        {"far away", INT_MAX, INT_MAX, Sprite, false, std::nullopt},
        {"far left", INT_MIN, 0, Sprite, true, std::nullopt},
        // Source rectangles outside the source surface are cut to it and keep
        // the remaining pixels where they would have been.
        {"source beyond the left", 10, 0, Rect{-4, 0, 8, 8}, false, BlitRegion{14, 0, 0, 0, 8, 8}},
        {"source beyond the left, mirrored", 10, 0, Rect{-4, 0, 8, 8}, true,
         BlitRegion{10, 0, 0, 0, 8, 8}},
        {"source beyond the right, mirrored", 10, 0, Rect{28, 0, 40, 8}, true,
         BlitRegion{18, 0, 28, 0, 4, 8}},
        {"source beyond the bottom", 0, 0, Rect{0, 30, 4, 40}, false,
         BlitRegion{0, 0, 0, 30, 4, 2}},
        {"source wholly outside", 0, 0, Rect{40, 0, 50, 8}, false, std::nullopt},
    };
    // A failed row is named by its text and the loop goes on, so one run reports every row that
    // differs.
    for (const auto& c : cases) {
        EXPECT_EQ(ClipBlit(Screen, Sprite, c.x, c.y, c.source, c.mirrored), c.expected) << c.what;
    }
}

// Source column x holds 100 + x, so each drawn pixel tells which column it came from. Destination
// column d shows source column 31 - (d + 10) = 21 - d: 121 at the left edge, falling to 100 in
// column 21.
TEST(BlitClip, MirroredLeftCutDrawsTheRemainingColumnsReversed) {
    Surface source(32, 1), dest(40, 1);
    for (int32_t x = 0; x < 32; ++x)
        source.SetPixel(x, 0, static_cast<uint16_t>(100 + x));
    source.DrawToMirrored(dest, -10, 0, nullptr, BlendMode::Copy, 256);
    for (int32_t x = 0; x < 22; ++x)
        EXPECT_EQ(dest.PixelAt(x, 0), 100 + 21 - x) << x;
    // The draw spans columns -10 up to, but not including, 22, so this pixel must keep the 0 of a
    // new surface.
    EXPECT_EQ(dest.PixelAt(22, 0), 0);
}

// StretchRegion gives x, y, width and height of the destination and then of the source. The
// mirrored flag comes last with a default, so unmirrored rows can leave it out.
struct StretchClipCase {
    const char* what;
    Rect dest, source;
    std::optional<StretchRegion> expected;
    bool mirrored = false;
};

// A cut on one side takes the same share from the other: 20 of 64 destination columns are 10 of 32
// source columns. Shares round down, but at least one source column stays. With 100 of 101 columns
// cut, 100 * 32 / 101 gives 31, leaving column 31 alone.
TEST(BlitClip, StretchTable) {
    const StretchClipCase cases[] = {
        {"inside", {10, 20, 74, 84}, Sprite, StretchRegion{10, 20, 64, 64, 0, 0, 32, 32}},
        {"20 past the left at scale 2 loses 10 source columns",
         {-20, 0, 44, 64},
         Sprite,
         StretchRegion{0, 0, 44, 64, 10, 0, 22, 32}},
        {"right cut", {600, 0, 664, 64}, Sprite, StretchRegion{600, 0, 40, 64, 0, 0, 20, 32}},
        {"bottom cut at scale 1/2",
         {0, 470, 16, 486},
         Sprite,
         StretchRegion{0, 470, 16, 10, 0, 0, 32, 20}},
        {"source past the left of its surface",
         {0, 0, 64, 64},
         Rect{-8, 0, 24, 32},
         StretchRegion{16, 0, 48, 64, 0, 0, 24, 32}},
        {"source past the right of its surface",
         {0, 0, 64, 64},
         Rect{16, 0, 48, 32},
         StretchRegion{0, 0, 32, 64, 16, 0, 16, 32}},
        {"outside the destination", {640, 0, 700, 64}, Sprite, std::nullopt},
        {"above the destination", {0, -64, 64, 0}, Sprite, std::nullopt},
        {"empty destination", {5, 5, 5, 50}, Sprite, std::nullopt},
        {"empty source", {0, 0, 64, 64}, Rect{3, 3, 3, 9}, std::nullopt},
        {"one pixel left of a long cut",
         {-100, 0, 1, 1},
         Sprite,
         StretchRegion{0, 0, 1, 1, 31, 0, 1, 32}},
        {"huge",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         Sprite,
         StretchRegion{0, 0, 640, 480, 16, 16, 1, 1}},
        // Mirrored, the source's right end shows at the destination's left, so
        // each cut takes its share from the other rectangle's opposite end.
        {"mirrored, 20 past the left at scale 2 loses the last 10 source columns",
         {-20, 0, 44, 64},
         Sprite,
         StretchRegion{0, 0, 44, 64, 0, 0, 22, 32},
         true},
        {"mirrored right cut loses the first source columns",
         {600, 0, 664, 64},
         Sprite,
         StretchRegion{600, 0, 40, 64, 12, 0, 20, 32},
         true},
        {"mirrored source past the left of its surface loses the destination's right",
         {0, 0, 64, 64},
         Rect{-8, 0, 24, 32},
         StretchRegion{0, 0, 48, 64, 0, 0, 24, 32},
         true},
        {"mirrored source past the right of its surface loses the destination's left",
         {0, 0, 64, 64},
         Rect{16, 0, 48, 32},
         StretchRegion{32, 0, 32, 64, 16, 0, 16, 32},
         true},
        {"mirrored rows are not turned", {0, 470, 16, 486}, Sprite,
         StretchRegion{0, 470, 16, 10, 0, 0, 32, 20}, true},
    };
    for (const auto& c : cases) {
        // The destination rectangles here run left to right even when mirrored; the flag alone
        // turns the picture.
        EXPECT_EQ(ClipStretch(Screen, Sprite, c.dest, c.source, c.mirrored), c.expected)
            << c.what;
    }
}

TEST(BlitClip, DrawsRespectTheHeldLock) {
    Surface source(4, 4), dest(8, 8);
    source.Clear(0x1234);
    dest.Lock(1);
    // The three draws touch separate pixels, so each check below belongs to one of them: this one
    // covers columns and rows 2 to 5, the stretch 0 and 1, the fill only 7.
    source.Draw(dest, 2, 2, BlendMode::Copy, 256);
    source.DrawStretched(dest, {0, 0, 2, 2}, source.FullRect(), BlendMode::Half, 0);
    dest.FillRect(7, 7, 8, 8, 0x4321, BlendMode::Copy, 256);
    EXPECT_EQ(dest.LockState(), 1u); // the inner unlocks leave the held lock
    EXPECT_EQ(dest.PixelAt(2, 2), 0x1234);
    // Half takes no weight from alpha, so the 0 passed above still mixes 0x1234 evenly with the 0
    // underneath.
    EXPECT_EQ(dest.PixelAt(0, 0), Low16(HalfMix(0x1234, 0, BlendMasks::Current())));
    EXPECT_EQ(dest.PixelAt(7, 7), 0x4321);
    dest.Unlock(true);
    // The source was read by two draws and must have got back every lock they took on it.
    EXPECT_EQ(source.LockState(), 0u);
}

// A default surface has no pixels to read or write. The rectangles passed to it are not empty
// themselves, so each call has to notice the missing surface area, and the test passes by
// returning from all of them.
TEST(BlitClip, EmptySurfacesDrawAndReceiveNothing) {
    Surface empty, dest(4, 4);
    empty.Draw(dest, 0, 0, BlendMode::Copy, 256);
    empty.DrawStretched(dest, {0, 0, 4, 4}, {0, 0, 2, 2}, BlendMode::Copy, 256);
    dest.Draw(empty, 0, 0, BlendMode::Copy, 256);
    empty.FillRect(0, 0, 10, 10, 1, BlendMode::Add, 256);
    empty.Line(0, 0, 10, 10, 1, BlendMode::Copy, 256);
    empty.RectOutline(-1, -1, 10, 10, 1, BlendMode::Copy, 256);
    empty.Gradient(0, 0, 10, 10, 0, 0, 0, 255, 255, 255, BlendMode::Copy, 256);
    EXPECT_EQ(dest.PixelAt(0, 0), 0);
}

} // namespace
} // namespace torivela
