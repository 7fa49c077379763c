// Dialogue colour ramps.
#include "core/GradientTable.h"
#include "core/PixelFormat.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Builds the ramp table under each pixel layout and checks endpoints, truncated steps and zero
// padding; the layout must be selected before building, since entries are packed pixels.
TEST(GradientTable, RampsAndPadding) {
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        SetPixelLayout(layout);
        GradientTable t = BuildGradientTable();
        EXPECT_EQ(t[21][0], PackRgb(255, 255, 255));
        EXPECT_EQ(t[21][23], PackRgb(195, 195, 195)); // 255 + 23 * -63 / 24, truncated
        for (int row = 21; row < 28; ++row) {
            for (int i = 24; i < 32; ++i)
                EXPECT_EQ(t[row][i], 0) << row << "," << i;
        }
        // 945 / 16 truncates to 59, so each channel is 196.
        EXPECT_EQ(t[0][15], PackRgb(255 - 63 * 15 / 16, 255 - 63 * 15 / 16, 255 - 63 * 15 / 16));
        EXPECT_EQ(t[0][16], 0); // group 0 is 16 high
        EXPECT_EQ(t[9][0], PackRgb(255, 192, 192));
        EXPECT_EQ(t[27][1], PackRgb(200 - 120 / 24, 128 - 88 / 24, 64 - 40 / 24));
    }
    // The selected layout is global and outlives this test.
    SetPixelLayout(PixelLayout::Rgb565);
}

} // namespace
} // namespace torivela
