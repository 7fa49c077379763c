// The high-score file: four little-endian bytes, short files read partly.
#include "TestSupport.h"
#include "framework/HighScore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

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

// Saving a score the file already holds, byte for byte, leaves the file as it
// is; any other content (another score, trailing bytes) is rewritten.
TEST(HighScore, AFileHoldingTheScoreIsNotRewritten) {
    test::ScratchDir dir;
    std::string path = (dir / "Score.dat").string();
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);

    test::WriteFile(path, {0xD2, 0x04, 0x00, 0x00});
    std::filesystem::last_write_time(path, longAgo);
    HighScore = 1234;
    EXPECT_FALSE(SaveHighScore(path).has_value());
    EXPECT_EQ(std::filesystem::last_write_time(path), longAgo);

    test::WriteFile(path, {0xD2, 0x04, 0x00, 0x00, 0x01});
    EXPECT_FALSE(SaveHighScore(path).has_value());
    EXPECT_EQ(test::ReadFile(path), (std::vector<uint8_t>{0xD2, 0x04, 0x00, 0x00}));

    HighScore = 1235;
    EXPECT_FALSE(SaveHighScore(path).has_value());
    EXPECT_EQ(test::ReadFile(path), (std::vector<uint8_t>{0xD3, 0x04, 0x00, 0x00}));
    HighScore = 0;
}

// A write that fails halfway (the file size limit stands in for a full
// disk, and works for root too) leaves the old score whole and no temporary
// file behind.
TEST(HighScore, FailedWriteKeepsTheOldFile) {
    test::ScratchDir dir;
    std::string path = (dir / "Score.dat").string();
    test::WriteFile(path, {0xD2, 0x04, 0x00, 0x00});

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    HighScore = 99999;
    auto failure = SaveHighScore(path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failure.has_value());
    EXPECT_EQ(test::ReadFile(path), (std::vector<uint8_t>{0xD2, 0x04, 0x00, 0x00}));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / ""))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file is removed";
    HighScore = 0;
}

// The end of a stage keeps the score only when it rose since the last load
// or save.
TEST(HighScore, SavedAtStageEndOnlyWhenRaised) {
    test::ScratchDir dir;
    std::string path = (dir / "Score.dat").string();
    int saves = 0;
    SetHighScoreSaver([&] {
        ++saves;
        SaveHighScore(path);
    });
    HighScore = 0;
    LoadHighScore(path);
    SaveHighScoreIfRaised();
    EXPECT_EQ(saves, 0);
    HighScore = 500;
    SaveHighScoreIfRaised();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(test::ReadFile(path), (std::vector<uint8_t>{0xF4, 0x01, 0x00, 0x00}));
    SaveHighScoreIfRaised();
    EXPECT_EQ(saves, 1);
    SetHighScoreSaver(nullptr);
    HighScore = 0;
}

} // namespace
} // namespace torivela
