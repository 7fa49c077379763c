// The two music loops as the game plays them: long enough, in the formats it
// asks for, and continuous where the end leads back into the start.
#include "GameWave.h"
#include "content/audio/AudioAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace torivela::content {
namespace {

class MusicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new std::vector<GeneratedFile>(
            BuildMusic([](std::string_view step) { steps.emplace_back(step); }));
    }
    static void TearDownTestSuite() {
        delete files;
        files = nullptr;
    }
    static const GeneratedFile* Find(const std::string& name) {
        for (const auto& f : *files)
            if (f.name == name) return &f;
        return nullptr;
    }
    static inline std::vector<GeneratedFile>* files = nullptr;
    static inline std::vector<std::string> steps;
};

TEST_F(MusicTest, BothPiecesInTheirFormatsAndAtLeastAMinute) {
    EXPECT_EQ(steps, (std::vector<std::string>{"Event.wav", "Battle.wav"}));
    struct Expected {
        const char* name;
        uint8_t fileFormatTag; // byte 20 of the file
    };
    for (const Expected e : {Expected{"Event.wav", 1}, Expected{"Battle.wav", 2}}) {
        SCOPED_TRACE(e.name);
        const GeneratedFile* file = Find(e.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->bytes[20], e.fileFormatTag);
        const test::GameWave wave = test::DecodeWithGame(file->bytes);
        ASSERT_TRUE(wave.opened);
        EXPECT_EQ(wave.format.channels, 2);
        EXPECT_EQ(wave.format.samplesPerSec, 44100u);
        EXPECT_GE(wave.samples.size() / 2, 60u * 44100u);
        // The game's reader hands out exactly the decoded samples: nothing of
        // a padded block would sound before the music loops.
        EXPECT_EQ(wave.samples.size() * 2, wave.dataSize);
    }
}

double Rms(const std::vector<int16_t>& s, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

TEST_F(MusicTest, LoopSeamIsContinuousAndLevel) {
    for (const char* name : {"Event.wav", "Battle.wav"}) {
        SCOPED_TRACE(name);
        const GeneratedFile* file = Find(name);
        ASSERT_NE(file, nullptr);
        const test::GameWave wave = test::DecodeWithGame(file->bytes);
        ASSERT_TRUE(wave.opened);
        const std::vector<int16_t>& s = wave.samples;
        const size_t frames = s.size() / 2;
        ASSERT_GT(frames, 44100u);
        for (size_t channel = 0; channel < 2; ++channel) {
            auto at = [&](size_t frame) {
                return static_cast<int>(s[2 * (frame % frames) + channel]);
            };
            // The largest step between neighbouring samples around the seam,
            // the seam itself excluded: a click would stand far above it.
            int localStep = 0;
            for (size_t i = frames - 64; i < frames + 63; ++i)
                if (i != frames - 1) localStep = std::max(localStep, std::abs(at(i + 1) - at(i)));
            const int seamStep = std::abs(at(frames) - at(frames - 1));
            EXPECT_LE(seamStep, 2 * localStep + 64) << "channel " << channel;
        }
        // The last half second and the first are equally loud (within 6 dB).
        const size_t half = 44100;
        const double end = Rms(s, s.size() - half, s.size());
        const double start = Rms(s, 0, half);
        EXPECT_LT(std::fabs(20.0 * std::log10(end / start)), 6.0);
    }
}

} // namespace
} // namespace torivela::content
