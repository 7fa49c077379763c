// Angle and distance tables and the helpers on top of them.
#include "core/MathTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torivela {
namespace {

// Arctangent takes y before x and truncates toward zero: (-1, 127) is about -0.32 units and gives
// 0, while (1, -127) is about 127.68 and gives 127. The tables are not symmetric (256 at angle 0,
// -255 at 128), so cosine[128] cannot stand in for -cosine[0].
TEST(MathTables, TableAnchors) {
    const MathTables& m = Maths();
    EXPECT_EQ(m.cosine[0], 256);
    EXPECT_EQ(m.cosine[64], 0);
    EXPECT_EQ(m.cosine[128], -255);
    EXPECT_EQ(m.sine[1], 6);
    EXPECT_EQ(m.sine[32], 181);
    EXPECT_EQ(m.sine[64], 255);
    EXPECT_EQ(m.Arctangent(1, 1), 32);
    EXPECT_EQ(m.Arctangent(-1, 127), 0);
    EXPECT_EQ(m.Arctangent(1, -127), 127);
    EXPECT_EQ(m.Arctangent(0, 0), 0);
    EXPECT_EQ(m.DistanceEntry(127, 127), 359);
}

// Every arctangent entry is the scaled, truncated atan2 of its position.
TEST(MathTables, EveryArctangentEntryIsItsAtan2) {
    for (int y = -128; y <= 127; ++y)
        for (int x = -128; x <= 127; ++x) {
            int v = 0;
            if (x != 0 || y != 0) {
                // Truncation has to come before the wrap: -0.32 must become 0, not 255. For (-1,
                // -1) the value is -96, which wraps to 160.
                v = static_cast<int>(std::trunc(std::atan2(y, x) * 256 / (2 * M_PI)));
                if (v < 0) v += 256;
            }
            ASSERT_EQ(Maths().Arctangent(y, x), v) << y << "," << x;
        }
}

// A zero vector gives 64 here, though Arctangent(0, 0) is 0. Long vectors are scaled until the
// larger part is 127, fractions dropped: for (-300, 200), 200 * 127 / 300 = 84.
TEST(MathTables, AngleOf) {
    struct Case {
        int dx, dy, angle;
    } cases[] = {{0, 0, 64},       {-5, 0, 128},
                 {0, -1, 192},     {7, 0, 0},
                 {1, 1, 32},       {-1, -1, 160},
                 {1000, 1000, 32}, {5000, 1, 0},
                 {1, -5000, 192},  {-300, 200, Maths().Arctangent(84, -127)}};
    for (const auto& c : cases)
        EXPECT_EQ(AngleOf(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(MathTables, Distance) {
    EXPECT_EQ(Distance(3, 4), 5);
    EXPECT_EQ(Distance(0, -9), 9);
    EXPECT_EQ(Distance(-12, 0), 12);
    // Large vectors are scaled into the table: entry (127, 0) = 254 gives |dy|.
    EXPECT_EQ(Distance(1, 1000), Maths().DistanceEntry(127, 0) * 1000 / 254);
    // 3000 * 127 / 4000 drops to 95, so the expected value is built from the table entry; a plain
    // 5000 would ignore that rounding.
    EXPECT_EQ(Distance(3000, 4000), Maths().DistanceEntry(127, 95) * 4000 / 254);
    EXPECT_EQ(Distance(4000, 3000), Maths().DistanceEntry(95, 127) * 4000 / 254);
}

TEST(MathTables, TurnToward) {
    struct Case {
        // TurnToward writes the new angle, after, through its reference argument and returns
        // result, which is 1 on arrival. In the wrapping rows, 250 + 10 = 260 becomes 4, one short
        // of 5.
        int angle, target, step, after, result;
    } cases[] = {
        {10, 10, 4, 10, 1},   // already there
        {10, 20, 4, 14, 0},   // increases
        {20, 10, 4, 16, 0},   // decreases
        {18, 20, 4, 20, 1},   // passes: snapped
        {16, 20, 4, 20, 0},   // lands exactly: arrives next call
        {250, 5, 10, 4, 0},   // wraps upward
        {5, 250, 10, 251, 0}, // wraps downward
        {2, 250, 10, 250, 1}, // passes across zero
    };
    for (const auto& c : cases) {
        int32_t angle = c.angle;
        EXPECT_EQ(TurnToward(angle, c.target, c.step), c.result) << c.angle << "->" << c.target;
        EXPECT_EQ(angle, c.after) << c.angle << "->" << c.target;
    }
    // An exact landing is reported one call late: the first call moves 16 to 20 and the second
    // finds nothing left to turn.
    int32_t angle = 16;
    TurnToward(angle, 20, 4);
    EXPECT_EQ(TurnToward(angle, 20, 4), 1);
}

// Quarters are centred on the axes, with the change at 32: 31 still belongs with 0, and 32 already
// with 64. The right and bottom screen limits are exclusive.
TEST(MathTables, Direction4AndOffScreen) {
    EXPECT_EQ(Direction4(0), 3);
    EXPECT_EQ(Direction4(64), 0);
    EXPECT_EQ(Direction4(128), 1);
    EXPECT_EQ(Direction4(192), 2);
    EXPECT_EQ(Direction4(31), 3);
    EXPECT_EQ(Direction4(32), 0);
    EXPECT_EQ(IsOffScreen(0, 0), 0);
    EXPECT_EQ(IsOffScreen(-1, 0), 1);
    EXPECT_EQ(IsOffScreen(640 * 256 - 1, 480 * 256 - 1), 0);
    EXPECT_EQ(IsOffScreen(640 * 256, 0), 1);
    EXPECT_EQ(IsOffScreen(0, 480 * 256), 1);
}

} // namespace
} // namespace torivela
