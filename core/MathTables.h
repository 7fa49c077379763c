// Fixed-point angle and distance helpers: 256 angle steps per turn (0 right,
// 64 down), positions in 1/256 pixel.
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

struct MathTables {
    std::array<int16_t, 256> cosine;
    std::array<int16_t, 256> sine;
    // arctangent[(y + 128) * 256 + (x + 128)] for -128 <= x, y <= 127
    std::array<int16_t, 256 * 256> arctangent;
    // distance[y * 128 + x] for 0 <= x, y <= 127
    std::array<int16_t, 128 * 128> distance;

    int16_t Arctangent(int32_t y, int32_t x) const {
        return arctangent[(y + 128) * 256 + (x + 128)];
    }
    int16_t DistanceEntry(int32_t y, int32_t x) const { return distance[y * 128 + x]; }
};

// The tables, built on first use.
const MathTables& Maths();

int32_t AngleOf(int32_t dx, int32_t dy);
int32_t Distance(int32_t dx, int32_t dy);
// Turns `angle` by `step` toward `target`; 1 once it has arrived.
int32_t TurnToward(int32_t& angle, int32_t target, int32_t step);
int32_t IsOffScreen(int32_t x, int32_t y);
// 0 down, 1 left, 2 up, 3 right.
int32_t Direction4(int32_t angle);

} // namespace torivela
