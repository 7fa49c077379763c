// Vertical colour gradients: three channel ramps over the visible rows.
#include "blit/ShapeRules.h"
#include "display/Surface.h"

#include <algorithm>
#include <vector>

namespace torivela {

namespace {

// n values from a towards b; the step is spread with an error term, and the
// last value is b + 1 (the distance counted is b - a + 1).
std::vector<int32_t> Ramp(int32_t a, int32_t b, int32_t n) {
    std::vector<int32_t> values(static_cast<size_t>(n));
    int32_t d = b - a + 1, step = 1;
    if (d < 0) step = -1, d = -d;
    int64_t e = 0;
    int32_t v = a;
    for (int32_t k = 0; k < n; ++k) {
        e += d;
        // A short ramp may move several steps per value.
        int64_t steps = e / n;
        e -= steps * n;
        v += static_cast<int32_t>(steps) * step;
        values[k] = v;
    }
    return values;
}

} // namespace

void Surface::Gradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t g1,
                       int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t mode,
                       int32_t alpha) {
    if (x1 > fullRect.right || y1 > fullRect.bottom || x2 < fullRect.left || y2 < fullRect.top) {
        return;
    }
    x1 = std::max(x1, fullRect.left);
    y1 = std::max(y1, fullRect.top);
    x2 = std::min(x2, fullRect.right);
    y2 = std::min(y2, fullRect.bottom);
    const int32_t n = y2 - y1;
    if (n < 1) return;
    auto low8 = [](int32_t v) { return v & 0xFF; };
    std::vector<int32_t> red = Ramp(low8(r1), low8(r2), n);
    std::vector<int32_t> green = Ramp(low8(g1), low8(g2), n);
    std::vector<int32_t> blue = Ramp(low8(b1), low8(b2), n);
    std::vector<uint16_t> colours(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        colours[k] =
            PackRgb(std::min(red[k], 255), std::min(green[k], 255), std::min(blue[k], 255));
    }
    Lock(0);
    WithShapeRule(mode, alpha, [&](auto rule) {
        for (int32_t k = 0; k < n; ++k) {
            uint16_t* row = Row(y1 + k);
            for (int32_t x = x1; x < x2; ++x)
                row[x] = rule(row[x], colours[k]);
        }
    });
    Unlock(false);
}

} // namespace torivela
