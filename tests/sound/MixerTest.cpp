// The software mixer: format conversion to 44.1 kHz stereo, sums of buffers,
// volume, play once and looping, and position notifications.
#include "sound/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace torivela {
namespace {

std::vector<int16_t> MixFrames(Mixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(2 * frames, -1);
    mixer.Mix(out.data(), frames);
    return out;
}

std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

std::shared_ptr<SoundBuffer> Buffer16(Mixer& mixer, uint16_t channels, uint32_t rate,
                                      const std::vector<int16_t>& samples) {
    auto buffer =
        mixer.CreateBuffer(Pcm16Format(channels, rate), static_cast<uint32_t>(2 * samples.size()));
    buffer->Write(0, reinterpret_cast<const uint8_t*>(samples.data()),
                  static_cast<uint32_t>(2 * samples.size()));
    return buffer;
}

TEST(MixerTest, EightBitMonoHalfRateIsWidenedAndInterpolated) {
    Mixer mixer;
    WaveFormat format{WaveFormatPcm, 1, 22050, 22050, 1, 8, 0};
    auto buffer = mixer.CreateBuffer(format, 3);
    const uint8_t samples[3] = {128 + 16, 128 + 32, 128 + 48};
    buffer->Write(0, samples, 3);
    buffer->Play(false);
    const auto out = MixFrames(mixer, 8);
    const std::vector<int16_t> expected = {4096, 6144, 8192, 10240, 12288, 12288, 0, 0};
    EXPECT_EQ(Left(out), expected);
    for (size_t i = 0; i < out.size(); i += 2)
        EXPECT_EQ(out[i], out[i + 1]) << "mono plays on both sides";
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(MixerTest, BuffersSumClippedAndVolumeScales) {
    Mixer mixer;
    auto a = Buffer16(mixer, 2, 44100, {1000, -1000, 30000, -30000});
    auto b = Buffer16(mixer, 1, 44100, {234, 30000});
    a->Play(false);
    b->Play(false);
    EXPECT_EQ(MixFrames(mixer, 3), (std::vector<int16_t>{1234, -766, 32767, 0, 0, 0}));

    // -6.02 dB is half the amplitude; -10000 is silence.
    auto loud = Buffer16(mixer, 1, 44100, {16000, 16000});
    loud->SetVolume(-602);
    loud->Play(false);
    const auto half = MixFrames(mixer, 1);
    EXPECT_NEAR(half[0], 8000, 2);
    loud->SetVolume(-10000);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0);
    EXPECT_EQ(loud->Volume(), -10000);
}

TEST(MixerTest, StopKeepsThePositionAndLoopingWraps) {
    Mixer mixer;
    auto buffer = Buffer16(mixer, 1, 44100, {1, 2, 3, 4, 5});
    buffer->Play(true);
    EXPECT_EQ(Left(MixFrames(mixer, 3)), (std::vector<int16_t>{1, 2, 3}));
    buffer->Stop();
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(buffer->Position(), 6u);
    buffer->Play(true);
    EXPECT_EQ(Left(MixFrames(mixer, 6)), (std::vector<int16_t>{4, 5, 1, 2, 3, 4}));
    // A buffer whose last holder lets go is no longer mixed.
    buffer.reset();
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{0, 0}));
}

TEST(MixerTest, NotificationsFireAsPlaybackEntersTheirOffsets) {
    Mixer mixer;
    // A ring of 8 stereo frames (32 bytes) with marks at 0 and the half.
    auto ring = mixer.CreateBuffer(Pcm16Format(2, 44100), 32);
    std::vector<int> fired;
    ring->SetNotifications({{0, [&] { fired.push_back(0); }}, {16, [&] { fired.push_back(1); }}});
    ring->SetPosition(0);
    ring->Play(true);
    MixFrames(mixer, 1); // starting at 0 enters offset 0
    EXPECT_EQ(fired, (std::vector<int>{0}));
    MixFrames(mixer, 2); // frames 1..3: nothing
    EXPECT_EQ(fired.size(), 1u);
    MixFrames(mixer, 1); // reaches frame 4, the half
    EXPECT_EQ(fired, (std::vector<int>{0, 1}));
    MixFrames(mixer, 4); // wraps to 0
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 0}));
    // Stopping and playing on from the same position enters nothing again.
    ring->Stop();
    ring->Play(true);
    MixFrames(mixer, 1);
    EXPECT_EQ(fired.size(), 3u);
    // Unplayable formats are refused.
    EXPECT_EQ(mixer.CreateBuffer(WaveFormat{WaveFormatPcm, 3, 44100, 529200, 6, 16, 0}, 60),
              nullptr);
    EXPECT_EQ(mixer.CreateBuffer(Pcm16Format(2, 44100), 0), nullptr);
}

// While the window is inactive only buffers with global focus (the music) are
// heard; the effects play on unheard and are heard again once it is active.
TEST(MixerTest, InactiveWindowSilencesAllButGlobalFocusBuffers) {
    Mixer mixer;
    auto effect = Buffer16(mixer, 1, 44100, {100, 200, 300, 400, 500, 600});
    auto music = Buffer16(mixer, 1, 44100, {10, 10, 10, 10, 10, 10});
    music->SetGlobalFocus(true);
    effect->Play(false);
    music->Play(false);
    mixer.SetWindowActive(false);
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{10, 10}));
    EXPECT_EQ(effect->Position(), 4u); // moved on unheard
    mixer.SetWindowActive(true);
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{310, 410}));
}

// A paused game holds the effects where they are; the music plays on.
TEST(MixerTest, HeldEffectsStayPutWhileMusicPlaysOn) {
    Mixer mixer;
    auto effect = Buffer16(mixer, 1, 44100, {100, 200, 300, 400, 500, 600});
    auto music = mixer.CreateBuffer(Pcm16Format(1, 44100), 12, MixGroup::Music);
    const std::vector<int16_t> tune = {1, 2, 3, 4, 5, 6};
    music->Write(0, reinterpret_cast<const uint8_t*>(tune.data()), 12);
    effect->Play(false);
    music->Play(false);
    EXPECT_EQ(Left(MixFrames(mixer, 1)), (std::vector<int16_t>{101}));
    mixer.SetEffectsHeld(true);
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(effect->Position(), 2u);
    mixer.SetEffectsHeld(false);
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{204, 305}));
}

TEST(MixerTest, GroupVolumesScaleOnlyTheirOwnBuffers) {
    Mixer mixer;
    const std::vector<int16_t> samples = {20000, 20000};
    auto effect = mixer.CreateBuffer(Pcm16Format(1, 44100), 4);
    auto music = mixer.CreateBuffer(Pcm16Format(1, 44100), 4, MixGroup::Music);
    effect->Write(0, reinterpret_cast<const uint8_t*>(samples.data()), 4);
    music->Write(0, reinterpret_cast<const uint8_t*>(samples.data()), 4);
    mixer.SetGroupVolume(MixGroup::Music, 25);
    mixer.SetGroupVolume(MixGroup::Effects, 0);
    effect->Play(false);
    music->Play(false);
    EXPECT_EQ(Left(MixFrames(mixer, 2)), (std::vector<int16_t>{5000, 5000}));
    // The buffer's own volume still applies on top (-6.02 dB: half).
    mixer.SetGroupVolume(MixGroup::Effects, 100);
    effect->SetPosition(0);
    effect->SetVolume(-602);
    effect->Play(false);
    EXPECT_EQ(Left(MixFrames(mixer, 1))[0], 10000);
}

} // namespace
} // namespace torivela
