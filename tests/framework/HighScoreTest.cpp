// The high-score file: four little-endian bytes, short files read partly.
#include "TestSupport.h"
#include "framework/HighScore.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

TEST(HighScore, FileRoundTripAndPartialReads) {
    test::ScratchDir dir;
    std::string path = (dir / "Score.dat").string();

    HighScore = 0;
    LoadHighScore(path); // missing: stays 0
    EXPECT_EQ(HighScore, 0);

    HighScore = 1234;
    SaveHighScore(path);
    EXPECT_EQ(test::ReadFile(path), (std::vector<uint8_t>{0xD2, 0x04, 0x00, 0x00}));
    HighScore = 0;
    LoadHighScore(path);
    EXPECT_EQ(HighScore, 1234);

    test::WriteFile(path, {0x39, 0x30});
    HighScore = 0;
    LoadHighScore(path);
    EXPECT_EQ(HighScore, 12345);

    test::WriteFile(path, {0x01, 0x00, 0x00, 0x80, 0xFF, 0xFF});
    LoadHighScore(path);
    EXPECT_EQ(HighScore, INT32_MIN + 1); // only the first four bytes count

    test::WriteFile(path, {});
    HighScore = 77;
    LoadHighScore(path);
    EXPECT_EQ(HighScore, 77);
    HighScore = 0;
}

} // namespace
} // namespace torivela
