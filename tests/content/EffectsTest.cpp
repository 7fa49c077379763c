// The five shared sound effects: the names the game loads, short 16-bit PCM,
// edges that start and end in silence, and the same bytes on every build.
#include "GameWave.h"
#include "content/audio/AudioAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace torivela::content {
namespace {

TEST(SoundEffects, ShortSilentEdgedPcmUnderTheGamesNames) {
    std::vector<std::string> steps;
    const auto files = BuildSoundEffects([&](std::string_view s) { steps.emplace_back(s); });
    const std::vector<std::string> names = {"Explosion.wav", "WindowOpen.wav", "GetBomb.wav",
                                            "Cursor.wav", "Decide.wav"};
    ASSERT_EQ(files.size(), names.size());
    EXPECT_EQ(steps, names);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(files[i].name, names[i]);
        const test::GameWave wave = test::DecodeWithGame(files[i].bytes);
        ASSERT_TRUE(wave.opened);
        EXPECT_EQ(wave.format.formatTag, WaveFormatPcm);
        EXPECT_EQ(wave.format.bitsPerSample, 16);
        const double seconds = static_cast<double>(wave.samples.size()) /
                               (wave.format.samplesPerSec * wave.format.channels);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.2);
        // Starts and ends at (near) zero: no click when it starts or is cut.
        EXPECT_LE(std::abs(wave.samples.front()), 64);
        EXPECT_LE(std::abs(wave.samples.back()), 64);
        int peak = 0;
        for (int16_t s : wave.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000) << "audible";
    }
    const auto again = BuildSoundEffects({});
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].bytes, again[i].bytes) << names[i] << " is not deterministic";
}

} // namespace
} // namespace torivela::content
