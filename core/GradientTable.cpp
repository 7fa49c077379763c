// Builds the dialogue text colour ramps.
#include "core/GradientTable.h"

#include "core/PixelFormat.h"

namespace torivela {

// Computes seven start-to-end colour ramps at four text heights as packed 16-bit pixels. The
// shared table starts as all zeros; BuildGradientTable returns a new one without touching it, so
// its caller must store the result.
GradientTable gradientTable{};

GradientTable BuildGradientTable() {
    struct Ramp {
        int start[3];
        int end[3];
    };
    static constexpr Ramp ramps[7] = {
        {{255, 255, 255}, {192, 192, 192}}, {{255, 255, 255}, {128, 128, 128}},
        {{255, 192, 192}, {255, 0, 0}},     {{255, 255, 255}, {0, 255, 0}},
        {{255, 255, 255}, {0, 128, 255}},   {{255, 255, 255}, {255, 255, 0}},
        {{200, 128, 64}, {80, 40, 24}},
    };
    static constexpr int heights[4] = {16, 18, 20, 24};
    GradientTable table{};
    for (int group = 0; group < 4; ++group) {
        int h = heights[group];
        for (int ramp = 0; ramp < 7; ++ramp) {
            const Ramp& r = ramps[ramp];
            auto& row = table[7 * group + ramp];
            for (int i = 0; i < h; ++i) {
                // Dividing by h stops one step short of the end colour: from 255 to 192 over 16
                // pixels, the last is 255 - 59 = 196.
                int c[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = r.start[k] + (i * (r.end[k] - r.start[k])) / h;
                // Packed in the layout current now; a later layout change needs a rebuild.
                row[i] = PackRgb(c[0], c[1], c[2]);
            }
        }
    }
    return table;
}

} // namespace torivela
