// Picture fonts: the glyph sheet cut into cells row by row, and sheets too
// small for all 256 codes.
#include "display/BmpTestWriter.h"

#include "TestSupport.h"
#include "resource/PackArchive.h"
#include "text/BitmapFont.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

class BitmapFontTest : public ::testing::Test {
protected:
    void AddSheet(const std::string& name, int32_t width, int32_t height) {
        test::WriteFile(dir / name, test::EncodeBmp(test::MakeTestPicture(width, height, 0, 4),
                                                    test::BmpEncoding::Rgb24)
                                        .Bytes());
    }
    test::ScratchDir dir;
};

TEST_F(BitmapFontTest, CellsRunInRowsFromTheTopLeft) {
    AddSheet("Digits.bmp", 128, 192);
    PackArchive pack((dir.Path()).string());
    BitmapFont font(pack, "Digits.bmp", 8, 12, false, true);
    ASSERT_NE(font.Image(), nullptr);
    // 16 cells a row: 'A' (65) is the cell at (8, 48).
    EXPECT_EQ(font.Cell('A').SourceRect(), (Rect{8, 48, 16, 60}));
    EXPECT_EQ(font.Cell(0).SourceRect(), (Rect{0, 0, 8, 12}));
    EXPECT_EQ(font.Cell(255).SourceRect(), (Rect{120, 180, 128, 192}));
    EXPECT_EQ(font.Cell('A').AnchorX(), 0);
    EXPECT_EQ(font.CentredCell('A').SourceRect(), (Rect{8, 48, 16, 60}));
    EXPECT_EQ(font.CentredCell('A').AnchorX(), 4);
    EXPECT_EQ(font.CentredCell('A').AnchorY(), 6);
}

TEST_F(BitmapFontTest, CellsPastTheSheetAndFailedLoadsStayEmpty) {
    AddSheet("Short.bmp", 128, 48); // rows for codes 0 to 63 only
    BitmapFont font;
    ASSERT_TRUE(font.LoadFromFile((dir / "Short.bmp").string(), 8, 12, false, true));
    EXPECT_TRUE(font.Cell(63).InsideImage());
    EXPECT_FALSE(font.Cell(64).InsideImage());
    EXPECT_EQ(font.Cell(64).Image(), nullptr);
    // Odd cell widths leave a strip at the right: 128 / 12 = 10 cells a row.
    ASSERT_TRUE(font.LoadFromFile((dir / "Short.bmp").string(), 12, 12, false, true));
    EXPECT_EQ(font.Cell(9).SourceRect(), (Rect{108, 0, 120, 12}));
    EXPECT_EQ(font.Cell(10).Image(), nullptr) << "(120, 0) to (132, 12) is past the edge";
    EXPECT_EQ(font.Cell(11).SourceRect(), (Rect{0, 12, 12, 24}));

    EXPECT_FALSE(font.LoadFromFile((dir / "Missing.bmp").string(), 8, 12, false, true));
    EXPECT_EQ(font.Image(), nullptr);
    EXPECT_EQ(font.Cell(0).Image(), nullptr);
}

} // namespace
} // namespace torivela
