// Sound effects on the headless output, whose mixer moves with a virtual
// clock: effects sound together, Play restarts, Pause and Resume keep the
// position, looping, and effects that failed to load or have no device.
#include "sound/SoundEffect.h"
#include "TestSupport.h"
#include "WaveBytes.h"
#include "platform/headless/ClockedAudio.h"
#include "platform/headless/VirtualClock.h"
#include "resource/PackArchive.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "Data.tpf");
        // One second of 16-bit mono at 44.1 kHz, half a second of 8-bit at 22.05 kHz.
        test::WriteFile(dir / "Data.tpf" / "Long.wav",
                        test::PcmWave(1, 44100, 16, std::vector<uint8_t>(88200, 0x10)));
        test::WriteFile(dir / "Data.tpf" / "Short.wav",
                        test::PcmWave(1, 22050, 8, std::vector<uint8_t>(11025, 0xC0)));
        pack.Open((dir / "Data.tpf").string());
        ASSERT_TRUE(sound.Init(audio));
    }

    void Wait(uint32_t ms) {
        clock.Advance(ms);
        audio.Pump();
    }

    test::ScratchDir dir;
    PackArchive pack;
    VirtualClock clock;
    ClockedAudio audio{clock};
    SoundSystem sound;
};

TEST_F(SoundEffectTest, EffectsSoundTogetherAndPlayRestarts) {
    SoundEffect longOne(pack, "Long.wav");
    SoundEffect shortOne(pack, "Short.wav");
    ASSERT_TRUE(longOne.IsLoaded());
    ASSERT_TRUE(shortOne.IsLoaded());
    longOne.Play();
    shortOne.Play();
    Wait(100);
    EXPECT_EQ(longOne.Buffer()->Position(), 2u * 4410);
    EXPECT_EQ(shortOne.Buffer()->Position(), 2205u);
    EXPECT_TRUE(longOne.Buffer()->IsPlaying());
    EXPECT_TRUE(shortOne.Buffer()->IsPlaying());

    longOne.Play(); // cut off and started again; the other sounds on
    EXPECT_EQ(longOne.Buffer()->Position(), 0u);
    Wait(50);
    EXPECT_EQ(longOne.Buffer()->Position(), 2u * 2205);
    EXPECT_EQ(shortOne.Buffer()->Position(), 3307u);

    Wait(400); // the short one has played once to its end
    EXPECT_FALSE(shortOne.Buffer()->IsPlaying());
    EXPECT_TRUE(longOne.Buffer()->IsPlaying());
}

TEST_F(SoundEffectTest, PauseAndResumeKeepThePositionAndTheLooping) {
    SoundEffect effect(pack, "Short.wav");
    effect.Play();
    Wait(200);
    effect.Pause();
    const uint32_t paused = effect.Buffer()->Position();
    EXPECT_EQ(paused, 4410u);
    Wait(300);
    EXPECT_EQ(effect.Buffer()->Position(), paused);
    effect.Resume(); // once, after Play: plays to its end
    Wait(400);
    EXPECT_FALSE(effect.Buffer()->IsPlaying());

    effect.PlayLoop();
    Wait(300);
    effect.Pause();
    Wait(100);
    effect.Resume(); // after PlayLoop it loops on
    Wait(1000);
    EXPECT_TRUE(effect.Buffer()->IsPlaying());
    EXPECT_EQ(effect.Buffer()->Position(), 22050u * 1300 / 1000 % 11025);
    effect.Stop();
    Wait(100);
    EXPECT_FALSE(effect.Buffer()->IsPlaying());
}

TEST_F(SoundEffectTest, AdpcmEffectsAreStoredAsSixteenBitPcm) {
    // Two 512-byte blocks of 1012 samples each.
    std::vector<uint8_t> data;
    for (int b = 0; b < 2; ++b) {
        std::vector<uint8_t> block = {0, 16, 0, 0, 0, 0, 0};
        block.resize(512, 0x12);
        data.insert(data.end(), block.begin(), block.end());
    }
    test::WriteFile(
        dir / "Data.tpf" / "Adpcm.wav",
        test::Riff({{"fmt ", test::AdpcmFormatBody(1, 22050, 1012, 512)}, {"data", data}}));
    SoundEffect effect(pack, "Adpcm.wav");
    ASSERT_TRUE(effect.IsLoaded());
    EXPECT_EQ(effect.Buffer()->Size(), 4048u);
    EXPECT_EQ(effect.Buffer()->Format().bitsPerSample, 16);
}

// A deferred effect reads its entry at the first Play or PlayLoop (an entry
// written after the request is found), once; Unload and Load drop the request.
TEST_F(SoundEffectTest, DeferredEffectsLoadWhenFirstPlayed) {
    SoundEffect played, looped, unloaded, missing;
    played.LoadWhenFirstPlayed(pack, "Later.wav");
    looped.LoadWhenFirstPlayed(pack, "Later.wav");
    unloaded.LoadWhenFirstPlayed(pack, "Later.wav");
    missing.LoadWhenFirstPlayed(pack, "Missing.wav");
    for (SoundEffect* effect : {&played, &looped, &unloaded, &missing}) {
        effect->Stop();
        effect->Resume();
        EXPECT_FALSE(effect->IsLoaded()) << "only a start loads";
    }
    test::WriteFile(dir / "Data.tpf" / "Later.wav",
                    test::PcmWave(1, 22050, 8, std::vector<uint8_t>(11025, 0xC0)));
    unloaded.Unload();

    played.Play();
    looped.PlayLoop();
    unloaded.Play();
    missing.Play();
    ASSERT_TRUE(played.IsLoaded());
    ASSERT_TRUE(looped.IsLoaded());
    EXPECT_FALSE(unloaded.IsLoaded());
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(played.Buffer()->IsPlaying());
    EXPECT_TRUE(looped.Buffer()->IsPlaying());
    Wait(1000);
    EXPECT_FALSE(played.Buffer()->IsPlaying()) << "half a second, played once";
    EXPECT_TRUE(looped.Buffer()->IsPlaying());

    // The request was used up: the missing entry, written now, is not read.
    test::WriteFile(dir / "Data.tpf" / "Missing.wav",
                    test::PcmWave(1, 22050, 8, std::vector<uint8_t>(64, 0xC0)));
    missing.Play();
    EXPECT_FALSE(missing.IsLoaded());

    // Load replaces a waiting request.
    SoundEffect replaced;
    replaced.LoadWhenFirstPlayed(pack, "Later.wav");
    ASSERT_TRUE(replaced.Load(pack, "Long.wav"));
    EXPECT_EQ(replaced.Buffer()->Size(), 88200u);
    replaced.Play();
    EXPECT_EQ(replaced.Buffer()->Size(), 88200u);
}

TEST_F(SoundEffectTest, EmptyEffectsDoNothing) {
    SoundEffect missing;
    EXPECT_FALSE(missing.Load(pack, "Missing.wav"));
    test::WriteFile(dir / "Data.tpf" / "Text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    SoundEffect garbage;
    EXPECT_FALSE(garbage.Load(pack, "Text.wav"));
    for (SoundEffect* effect : {&missing, &garbage}) {
        effect->Play();
        effect->PlayLoop();
        effect->Pause();
        effect->Resume();
        effect->SetVolume(-500);
        effect->Stop();
        effect->Unload();
        EXPECT_FALSE(effect->IsLoaded());
    }
}

TEST(SoundEffectWithoutDeviceTest, LoadingSucceedsAndLoadsNothing) {
    test::ScratchDir dir;
    test::WriteFile(dir / "Beep.wav", test::PcmWave(1, 44100, 16, std::vector<uint8_t>(64)));
    PackArchive pack((dir.Path()).string());
    ASSERT_EQ(PublishedMixer(), nullptr);
    SoundEffect effect;
    EXPECT_TRUE(effect.Load(pack, "Beep.wav"));
    EXPECT_FALSE(effect.IsLoaded());
    effect.Play();
    EXPECT_FALSE(effect.IsLoaded());
}

} // namespace
} // namespace torivela
