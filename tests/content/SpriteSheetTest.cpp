// Sprite sheets: cells packed without overlap into one picture that the
// animation file names, with the sequences as they were set.
#include "content/animations/SpriteSheet.h"
#include "anim/AniFormat.h"

#include <gtest/gtest.h>

namespace torivela::content {
namespace {

bool Overlap(const AniCellRecord& a, const AniCellRecord& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(SpriteSheetTest, PacksCellsIntoRowsAndWritesTheAnimation) {
    SpriteSheet sheet("Test.bmp", 64);
    std::vector<uint32_t> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(sheet.AddCell(30, 20 + i, 15, 19, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }));
    }
    sheet.SetSequence(2, {{cells[4], 3}, {cells[0], 5}});
    const auto files = sheet.Build("Test.ani", PixelUse::Keyed);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "Test.ani");
    EXPECT_EQ(files[1].name, "Test.bmp");

    AniFile ani;
    std::string why;
    ASSERT_TRUE(ParseAni(files[0].bytes, ani, &why)) << why;
    EXPECT_EQ(ani.imageName, "Test.bmp");
    ASSERT_EQ(ani.cells.size(), 5u);
    int32_t right = 0, bottom = 0;
    for (size_t i = 0; i < ani.cells.size(); ++i) {
        const AniCellRecord& c = ani.cells[i];
        EXPECT_EQ(c.anchorX, 15);
        EXPECT_EQ(c.anchorY, 19);
        EXPECT_LE(c.x + c.width, 64);
        right = std::max(right, c.x + c.width);
        bottom = std::max(bottom, c.y + c.height);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(c, ani.cells[j])) << "cells " << j << " and " << i;
    }
    // Unset sequences below the highest one are empty.
    ASSERT_EQ(ani.sequences.size(), 3u);
    EXPECT_TRUE(ani.sequences[0].empty());
    EXPECT_TRUE(ani.sequences[1].empty());
    EXPECT_EQ(ani.sequences[2], (std::vector<AniFrame>{{4, 3}, {0, 5}}));

    // The picture is just large enough for the cells (width and height from its header).
    const auto& bmp = files[1].bytes;
    ASSERT_GE(bmp.size(), 54u);
    const auto le32 = [&](size_t at) {
        return int32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
    };
    EXPECT_EQ(le32(18), right);
    EXPECT_EQ(le32(22), bottom);
}

} // namespace
} // namespace torivela::content
