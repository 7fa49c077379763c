// Surface: creation limits, the held-lock protocol, Clear and the rectangles.
#include "display/Surface.h"
#include "display/PixelLayoutFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace torivela {
namespace {

// Exercises a 16-bit pixel surface from creation through locking, clearing and pixel access, on
// sizes small enough to check by hand. Each test builds its own Surface; the range given to
// SetLargePixelHeap outlives them, so the test that sets it also resets it. Pitch counts pixels,
// not bytes: a surface 5 wide has pitch 5, and row 2 starts 10 pixels after row 0. Run fills are
// compared with a plain loop, and the mask queries with constants for each pixel layout.
TEST(Surface, CreateSetsRectanglesAndBlackPixels) {
    Surface s;
    ASSERT_TRUE(s.Create(5, 3, true, true));
    EXPECT_TRUE(s.Valid());
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.Height(), 3);
    EXPECT_EQ(s.Pitch(), 5);
    EXPECT_TRUE(s.ColourKeyFlag());
    EXPECT_EQ(s.FullRect(), (Rect{0, 0, 5, 3}));
    EXPECT_EQ(s.InnerRect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(s.LockState(), 0u);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(s.Row(y), s.Row(0) + y * s.Pitch());
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(s.Row(y)[x], 0);
    }
}

TEST(Surface, CreateRejectsBadSizesAndReplacesPixels) {
    Surface s(4, 4);
    s.Clear(0x1234);
    // A failed Create does not keep the old 4x4 surface: it is no longer valid and cannot be
    // locked.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {Surface::MaxSide + 1, 1}}) {
        EXPECT_FALSE(s.Create(w, h, false, false)) << w << "x" << h;
        EXPECT_FALSE(s.Valid());
        EXPECT_EQ(s.Lock(0), nullptr);
        s.Clear(1); // harmless on an empty surface
    }
    ASSERT_TRUE(s.Create(2, 2, false, false));
    EXPECT_EQ(s.PixelAt(1, 1), 0);
}

// Large surfaces come from the heap's huge-page part when it is set and the
// heap places them there, and are mapped pages otherwise: black either way,
// also on a heap block that held other bytes before.
TEST(Surface, LargeSurfacesAreBlackOnReusedHeapAndOnMappedPages) {
    for (bool heap : {true, false}) {
        // The range from 1 to UINTPTR_MAX takes in every non-null address, so any heap block
        // counts as inside it; two null pointers turn the range off.
        SetLargePixelHeap(heap ? reinterpret_cast<const void*>(uintptr_t{1}) : nullptr,
                          heap ? reinterpret_cast<const void*>(UINTPTR_MAX) : nullptr);
        for (int round = 0; round < 2; ++round) {
            {
                // The inner scope frees this block before the next surface is made, so the
                // allocator can hand the same dirty bytes back.
                Surface dirty(640, 480);
                dirty.Clear(0xA5A5);
            }
            Surface s(640, 480);
            ASSERT_TRUE(s.Valid());
            size_t nonBlack = 0;
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    nonBlack += s.Row(y)[x] != 0;
            EXPECT_EQ(nonBlack, 0u) << (heap ? "heap" : "mapped") << " round " << round;
            s.Clear(0x5A5A);
        }
    }
    SetLargePixelHeap(nullptr, nullptr);
}

TEST(Surface, HeldLockSurvivesInnerLocks) {
    Surface s(8, 8);
    uint16_t* first = s.Lock(1);
    EXPECT_EQ(first, s.Row(0));
    EXPECT_EQ(s.LockState(), 1u);
    EXPECT_EQ(s.Lock(0), nullptr); // a held lock: nothing changes
    EXPECT_EQ(s.LockState(), 1u);
    s.Unlock(false);
    EXPECT_EQ(s.LockState(), 1u);
    // Only Unlock(true) ends a hold taken with Lock(1); Unlock(false) leaves the state at 1.
    s.Unlock(true);
    EXPECT_EQ(s.LockState(), 0u);
    EXPECT_EQ(s.Lock(0), first);
    EXPECT_EQ(s.LockState(), 0u);
    s.Unlock(false);
    EXPECT_EQ(s.LockState(), 0u);
}

TEST(Surface, LockWithRectangleReturnsItsFirstPixel) {
    Surface s(8, 8);
    // The second rectangle starts at x = 8, one past the last column of an 8-wide surface.
    Rect inside{2, 3, 6, 7}, outside{8, 0, 9, 1};
    EXPECT_EQ(s.Lock(0, &inside), s.Row(3) + 2);
    s.Unlock(false);
    EXPECT_EQ(s.Lock(0, &outside), nullptr);
}

TEST(Surface, ClearUsesTheLow16BitsAndPixelAccessIsBounded) {
    Surface s(3, 2);
    s.Clear(0x12345);
    EXPECT_EQ(s.PixelAt(0, 0), 0x2345);
    EXPECT_EQ(s.PixelAt(2, 1), 0x2345);
    s.SetPixel(3, 0, 7);
    s.SetPixel(-1, 0, 7);
    // Clear left 0x2345 in every pixel, so a 0 here can only be the answer for a position outside,
    // not a neighbour's value.
    EXPECT_EQ(s.PixelAt(3, 0), 0);
    EXPECT_EQ(s.PixelAt(0, -1), 0);
    s.SetPixel(2, 1, 7);
    EXPECT_EQ(s.PixelAt(2, 1), 7);
}

// Byte fills (both bytes equal) and word fills against setting each pixel:
// every count from 0 to 37 at every start in a guarded buffer.
TEST(Surface, FillPixelsSetsExactlyItsRun) {
    for (uint16_t value : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x4242}, uint16_t{0x1234},
                           uint16_t{0x00FF}, uint16_t{0xF800}}) {
        for (size_t start = 0; start < 5; ++start) {
            for (size_t count = 0; count <= 37; ++count) {
                // The longest run ends at 4 + 37 = 41 of 48, so at least 7 guard pixels follow it.
                // The guard value is none of the fill values, so a write outside the run shows.
                std::vector<uint16_t> pixels(48, 0x5A5A), expected(48, 0x5A5A);
                for (size_t i = start; i < start + count; ++i)
                    expected[i] = value;
                FillPixels(pixels.data() + start, count, value);
                ASSERT_EQ(pixels, expected)
                    << "value " << value << " start " << start << " count " << count;
            }
        }
    }
}

class SurfaceMasksTest : public test::PixelLayoutTest {};

TEST_P(SurfaceMasksTest, MaskQueriesFollowTheLayout) {
    Surface s(1, 1);
    EXPECT_EQ(s.GreenMask(), Is565() ? 0x07E0u : 0x03E0u);
    EXPECT_EQ(s.RedMask(), Is565() ? 0xF800u : 0x7C00u);
    EXPECT_EQ(s.BlueMask(), 0x001Fu);
    // The top bit of each channel is clear, so a pixel shifted right by one loses the bit that
    // fell in from the channel above: 0xFFFF >> 1 is 0x7FFF, masked to 0x7BEF.
    EXPECT_EQ(s.HalfMask(), Is565() ? 0x7BEFu : 0x3DEFu);
    // Green sits in the high half and red with blue in the low half: 0xF800 | 0x001F is 0xF81F.
    EXPECT_EQ(s.PairMaskGHigh(), Is565() ? 0x07E0F81Fu : 0x03E07C1Fu);
    EXPECT_EQ(s.PackRgb(255, 0, 0), s.RedMask());
    // Unpacking only shifts up and does not fill the low bits: 63 << 2 is 252 and 31 << 3 is 248,
    // not 255.
    EXPECT_EQ(s.UnpackRgb(s.GreenMask()).green, Is565() ? 252 : 248);
}

TORIVELA_BOTH_LAYOUTS(SurfaceMasksTest);

} // namespace
} // namespace torivela
