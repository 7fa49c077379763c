// Screenshot names: the first free number, never an existing file.
#include "TestSupport.h"
#include "app/Screenshot.h"
#include "display/Surface.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torivela {
namespace {

// Checks in a scratch folder that a screenshot takes the lowest number whose file name is free,
// and that writing one leaves existing files as they were.
TEST(Screenshot, TakesTheFirstFreeNumber) {
    test::ScratchDir dir;
    auto name = [&](const char* file) { return (dir / file).string(); };
    EXPECT_EQ(NextScreenshotName(dir.Path().string()), name("SCREEN00.BMP"));
    test::WriteFile(dir / "SCREEN00.BMP", {1});
    test::WriteFile(dir / "SCREEN02.BMP", {2});
    // The gap at 01 is filled even though 02 exists; numbering does not continue from the highest.
    EXPECT_EQ(NextScreenshotName(dir.Path().string()), name("SCREEN01.BMP"));
    for (int n = 0; n < 100; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "SCREEN%02d.BMP", n);
        test::WriteFile(dir / file, {3});
    }
    // Two digits are a minimum width, so the number after 99 simply grows to three.
    EXPECT_EQ(NextScreenshotName(dir.Path().string()), name("SCREEN100.BMP"));
}

TEST(Screenshot, WritesWithoutReplacingUnreadableFiles) {
    test::ScratchDir dir;
    test::WriteFile(dir / "SCREEN00.BMP", {9});
    // Without permissions the file exists but an ordinary user cannot open it, so probing by
    // opening would wrongly take 00 as free. Access is restored before the contents are compared.
    std::filesystem::permissions(dir / "SCREEN00.BMP", std::filesystem::perms::none);
    Surface surface(4, 2);
    ASSERT_TRUE(TakeScreenshot(surface, dir.Path().string()));
    std::filesystem::permissions(dir / "SCREEN00.BMP", std::filesystem::perms::owner_all);
    EXPECT_EQ(test::ReadFile(dir / "SCREEN00.BMP"), std::vector<uint8_t>{9});
    auto shot = test::ReadFile(dir / "SCREEN01.BMP");
    ASSERT_GE(shot.size(), 2u);
    EXPECT_EQ(shot[0], 'B');
    EXPECT_EQ(shot[1], 'M');
}

} // namespace
} // namespace torivela
