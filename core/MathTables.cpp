// Sine, cosine, arctangent and distance tables and the functions built on them.
#include "core/MathTables.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace torivela {

namespace {

// Builds the lookup tables once, then answers angle and distance queries from them in integer
// arithmetic. Vectors too long for a table are scaled until the longer side is 127, looked up, and
// for distances scaled back. The other functions use no table: they step an angle round its
// circle, test a position against the screen and sort an angle into quarters.
std::unique_ptr<MathTables> BuildTables() {
    auto t = std::make_unique<MathTables>();
    // The turn constant is deliberately this short form of 2 pi.
    constexpr double turn = 6.2831852;
    for (int i = 0; i < 256; ++i) {
        t->cosine[i] = static_cast<int16_t>(std::trunc(std::cos(i * turn / 256) * 256));
        t->sine[i] = static_cast<int16_t>(std::trunc(std::sin(i * turn / 256) * 256));
    }
    // atan2 is odd in y, and the scaling and truncation keep the sign, so
    // the rows below the axis are the turn less those above it (a 0 stays 0):
    // half the atan2 calls for the same table. Row -128 has no mirror.
    auto entry = [&t](int y, int x) -> int16_t& {
        return t->arctangent[static_cast<size_t>((y + 128) * 256 + (x + 128))];
    };
    for (int y = 0; y <= 127; ++y) {
        for (int x = -128; x <= 127; ++x) {
            int v = 0;
            if (x != 0 || y != 0)
                v = static_cast<int>(std::trunc(std::atan2(y, x) * 256 / (2 * M_PI)));
            entry(y, x) = static_cast<int16_t>(v);
            if (y > 0) entry(-y, x) = static_cast<int16_t>(v ? 256 - v : 0);
        }
    }
    for (int x = -128; x <= 127; ++x) {
        int v = static_cast<int>(std::trunc(std::atan2(-128, x) * 256 / (2 * M_PI)));
        // Every angle in this row is negative, so adding 256 gives 160 to 224.
        entry(-128, x) = static_cast<int16_t>(v < 0 ? v + 256 : v);
    }
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Stored doubled to keep half units; Distance halves the result again.
            t->distance[y * 128 + x] =
                static_cast<int16_t>(std::trunc(2 * std::sqrt(x * x + y * y)));
        }
    }
    return t;
}

} // namespace

const MathTables& Maths() {
    static const std::unique_ptr<MathTables> tables = BuildTables();
    return *tables;
}

int32_t AngleOf(int32_t dx, int32_t dy) {
    // Tested first, so a zero vector gives 64.
    if (dx == 0) return dy < 0 ? 192 : 64;
    if (dy == 0) return dx < 0 ? 128 : 0;
    int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    if (ax <= ay && ay > 127) {
        // Multiplying before dividing needs the 64-bit sides. For (1000, -500) the other branch
        // gives (127, -63), whose entry is 238.
        ax = ax * 127 / ay;
        ay = 127;
    } else if (ax > ay && ax > 127) {
        ay = ay * 127 / ax;
        ax = 127;
    }
    int32_t y = static_cast<int32_t>(dy < 0 ? -ay : ay);
    int32_t x = static_cast<int32_t>(dx < 0 ? -ax : ax);
    return Maths().Arctangent(y, x);
}

int32_t Distance(int32_t dx, int32_t dy) {
    int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    if (ax == 0) return static_cast<int32_t>(ay);
    if (ay == 0) return static_cast<int32_t>(ax);
    const MathTables& m = Maths();
    if (ax <= ay && ay > 127) {
        // Dividing by 254 undoes both the 127 scale and the doubling: (300, 400) reads entry 317,
        // and 317 * 400 / 254 gives 499.
        return static_cast<int32_t>(m.DistanceEntry(127, static_cast<int32_t>(ax * 127 / ay)) * ay /
                                    254);
    }
    if (ax > ay && ax > 127) {
        return static_cast<int32_t>(m.DistanceEntry(static_cast<int32_t>(ay * 127 / ax), 127) * ax /
                                    254);
    }
    return m.DistanceEntry(static_cast<int32_t>(ay), static_cast<int32_t>(ax)) >> 1;
}

int32_t TurnToward(int32_t& angle, int32_t target, int32_t step) {
    int32_t d = angle - target;
    if (d < 0) d += 256;
    // Only the sign matters from here: negative means increase. From 250 to 10, d is 240, so the
    // angle rises through 0.
    if (d >= 128) d = -d;
    if (d == 0) return 1;
    bool increase = d < 0;
    angle = increase ? (angle + step) & 255 : (angle - step) & 255;
    int32_t e = angle - target;
    // A gap of 128 or more spans the wrap, so its sign is reversed before testing for overshoot.
    if (std::abs(e) >= 128) e = -e;
    if ((increase && e > 0) || (!increase && e < 0)) {
        angle = target;
        return 1;
    }
    return 0;
}

int32_t IsOffScreen(int32_t x, int32_t y) {
    return (x < 0 || y < 0 || x >= 640 * 256 || y >= 480 * 256) ? 1 : 0;
}

int32_t Direction4(int32_t angle) {
    // Adding 32 centres each quarter on its direction: 32 to 95 gives 0, while 0 gives -1, wrapped
    // to 3.
    int32_t d = ((angle + 32) >> 6) - 1;
    return d < 0 ? d + 4 : d;
}

} // namespace torivela
