// Streamed music: the ring buffer refilled by the worker as the mixer moves,
// looping at the loop point, a piece played once stopping as its silent half
// begins, start, stop, pause and resume, and Unload ending the worker. The
// test pulls the mixer's output itself, 10 ms at a time, and lets the worker
// finish each refill before going on; the same stream refilled by its owner
// instead of a worker (the browser build) plays the same.
#include "sound/MusicStream.h"
#include "TestSupport.h"
#include "WaveBytes.h"
#include "platform/AudioDevice.h"
#include "resource/PackArchive.h"
#include "sound/Mixer.h"
#include "sound/MusicTracks.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

constexpr uint32_t Rate = 44100;
constexpr uint32_t PieceFrames = Rate * 5 / 2; // 2.5 seconds
constexpr uint32_t Step = Rate / 100;

// An output whose mixer the test pulls by hand.
class PulledAudio : public AudioDevice {
public:
    std::optional<std::string> Start(Mixer& m) override {
        mixer = &m;
        return std::nullopt;
    }
    void Stop() override { mixer = nullptr; }
    Mixer* mixer = nullptr;
};

// 16-bit stereo whose every frame carries its own number: the low 15 bits on
// the left, the rest on the right.
std::vector<uint8_t> NumberedFrames(uint32_t frames) {
    std::vector<int16_t> samples;
    for (uint32_t f = 0; f < frames; ++f) {
        samples.push_back(static_cast<int16_t>(f & 0x7FFF));
        samples.push_back(static_cast<int16_t>(f >> 15));
    }
    return test::Le16Bytes(samples);
}

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(dir / "Piece.wav", test::PcmWave(2, Rate, 16, NumberedFrames(PieceFrames)));
        pack.Open(dir.Path().string());
        ASSERT_TRUE(sound.Init(audio));
    }

    // Plays `frames` output frames; the number each frame carries, or -1 for silence.
    std::vector<int64_t> Listen(uint32_t frames) {
        std::vector<int64_t> heard;
        std::vector<int16_t> out(2 * Step);
        for (uint32_t done = 0; done < frames; done += Step) {
            audio.mixer->Mix(out.data(), Step);
            music.WaitForWorker();
            for (uint32_t i = 0; i < Step; ++i) {
                const int16_t left = out[2 * i], right = out[2 * i + 1];
                heard.push_back(left == 0 && right == 0 ? -1 : (int64_t{right} << 15) | left);
            }
        }
        return heard;
    }

    test::ScratchDir dir;
    PackArchive pack;
    PulledAudio audio;
    SoundSystem sound;
    MusicStream music;
};

// Six seconds of the piece looped from 1.5 s: every frame in its place.
void ExpectLoopedFromOneAndAHalfSeconds(const std::vector<int64_t>& heard) {
    const uint32_t loopFrame = 66150; // 1.5 s: byte 264600
    ASSERT_EQ(heard.size(), 6 * Rate);
    for (uint32_t t = 0; t < heard.size(); ++t) {
        const int64_t expected =
            t < PieceFrames ? t : loopFrame + (t - PieceFrames) % (PieceFrames - loopFrame);
        // Frame 0 carries 0, which sounds like silence.
        if (expected == 0) continue;
        ASSERT_EQ(heard[t], expected) << "at output frame " << t;
    }
}

TEST_F(MusicStreamTest, LoopsBackToItsLoopPoint) {
    ASSERT_TRUE(music.Load(pack, "Piece.wav"));
    EXPECT_EQ(music.HalfBytes(), 176400u);
    EXPECT_EQ(music.Buffer()->Size(), 352800u);
    music.PlayLooped(150);
    ExpectLoopedFromOneAndAHalfSeconds(Listen(6 * Rate));
    EXPECT_EQ(music.State(), MusicStream::Playing);
}

// Where there are no threads the owner runs the refills after moving the
// mixer (WaitForWorker does, for these tests): the same music.
class CallerRefilledMusicTest : public MusicStreamTest {
protected:
    void SetUp() override {
        MusicStream::RefillOnCaller(true);
        MusicStreamTest::SetUp();
    }
    void TearDown() override {
        music.Unload();
        MusicStream::RefillOnCaller(false);
    }
};

TEST_F(CallerRefilledMusicTest, LoopsAndStopsAsWithAWorker) {
    ASSERT_TRUE(music.Load(pack, "Piece.wav"));
    music.PlayLooped(150);
    ExpectLoopedFromOneAndAHalfSeconds(Listen(6 * Rate));
    EXPECT_EQ(music.State(), MusicStream::Playing);
    music.Stop();
    music.Play();
    Listen(3 * Rate);
    EXPECT_FALSE(music.Buffer()->IsPlaying());
    EXPECT_EQ(music.State(), MusicStream::Stopped);
    music.Unload();
    EXPECT_EQ(music.State(), MusicStream::Stopped);
}

TEST_F(MusicStreamTest, APiecePlayedOnceStopsAtTheThreeSecondMark) {
    ASSERT_TRUE(music.Load(pack, "Piece.wav"));
    music.Play();
    auto heard = Listen(3 * Rate - Step);
    for (uint32_t t = 1; t < PieceFrames; ++t)
        ASSERT_EQ(heard[t], t);
    for (uint32_t t = PieceFrames; t < heard.size(); ++t)
        ASSERT_EQ(heard[t], -1) << "the rest of the ring is silent";
    EXPECT_TRUE(music.Buffer()->IsPlaying());
    EXPECT_EQ(music.State(), MusicStream::PlayingOut);
    Listen(Step); // playback enters the second silent half
    EXPECT_FALSE(music.Buffer()->IsPlaying());
    EXPECT_EQ(music.State(), MusicStream::Stopped);
}

TEST_F(MusicStreamTest, StartStopPauseAndResume) {
    ASSERT_TRUE(music.Load(pack, "Piece.wav"));
    music.Play();
    Listen(Rate / 2);
    music.Play(); // playing already: nothing happens
    EXPECT_EQ(Listen(Step)[0], Rate / 2);

    music.Pause();
    EXPECT_EQ(music.State(), MusicStream::Paused);
    EXPECT_EQ(Listen(Rate / 5)[0], -1);
    music.Resume();
    EXPECT_EQ(Listen(Step)[0], Rate / 2 + Step);
    music.Resume(); // not paused: nothing happens
    EXPECT_EQ(Listen(Step)[0], Rate / 2 + 2 * Step);

    music.Stop();
    EXPECT_EQ(music.State(), MusicStream::Stopped);
    EXPECT_EQ(Listen(Step)[5], -1);
    music.PlayLooped(0); // from the beginning again
    const auto heard = Listen(2 * Rate);
    for (uint32_t t = 1; t < heard.size(); ++t)
        ASSERT_EQ(heard[t], t);
}

TEST_F(MusicStreamTest, UnloadWhilePlayingEndsTheWorker) {
    std::vector<int16_t> out(2 * Rate);
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(music.Load(pack, "Piece.wav"));
        music.PlayLooped(0);
        // Enter the second half: the worker starts refilling the first while
        // this thread unloads, without waiting for it.
        audio.mixer->Mix(out.data(), Rate);
        music.Unload();
        EXPECT_EQ(music.State(), MusicStream::Stopped);
        EXPECT_FALSE(music.IsLoaded());
        audio.mixer->Mix(out.data(), Step);
        EXPECT_EQ(out[2 * Step - 1], 0);
    }
}

TEST_F(MusicStreamTest, LoadFailures) {
    EXPECT_FALSE(music.Load(pack, "Missing.wav"));
    test::WriteFile(dir / "Odd.wav", test::PcmWave(3, Rate, 16, std::vector<uint8_t>(60)));
    EXPECT_FALSE(music.Load(pack, "Odd.wav"));
    music.Play();
    EXPECT_EQ(music.State(), MusicStream::Stopped);
}

TEST_F(MusicStreamTest, TracksLoopFromTheirBeginning) {
    test::WriteFile(dir / "Battle.wav", test::PcmWave(2, Rate, 16, NumberedFrames(Rate * 3 / 2)));
    PlayMusicTrack(music, pack, 1);
    EXPECT_EQ(music.State(), MusicStream::Playing);
    const auto heard = Listen(2 * Rate);
    EXPECT_EQ(heard[Rate * 3 / 2 - 1], Rate * 3 / 2 - 1);
    EXPECT_EQ(heard[Rate * 3 / 2 + 1], 1) << "looped to the first frame";
    PlayMusicTrack(music, pack, 0); // no Event.wav here: the music stops
    EXPECT_EQ(music.State(), MusicStream::Stopped);
    EXPECT_EQ(MusicTrackName(2), nullptr);
}

TEST(MusicStreamWithoutDeviceTest, LoadFails) {
    test::ScratchDir dir;
    test::WriteFile(dir / "Piece.wav", test::PcmWave(2, Rate, 16, NumberedFrames(Rate)));
    PackArchive pack(dir.Path().string());
    MusicStream music;
    EXPECT_FALSE(music.Load(pack, "Piece.wav"));
    music.PlayLooped(0);
    EXPECT_EQ(music.State(), MusicStream::Stopped);
}

} // namespace
} // namespace torivela
