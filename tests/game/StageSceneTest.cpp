// The stage scene's script pump: commands that do not wait run in one frame,
// each wait state resumes on its exact frame, the script's end and entry 1.
#include "game/ScreenFixture.h"

#include "app/GameServices.h"
#include "app/InputSnapshot.h"
#include "game/DialogueSlots.h"
#include "game/ObjectManager.h"
#include "game/StageScene.h"
#include "game/TalkWindow.h"
#include "game/TitleScene.h"
#include "game/WellKnownObjects.h"
#include "resource/PackArchive.h"
#include "script/ScriptCommands.h"
#include "script/ScriptRunState.h"
#include "tools/script/lib/ScriptCompiler.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace torivela {
namespace {

class StageSceneTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        std::filesystem::create_directory(dir / "Script.tpf");
        services.packs[ScriptPack] = std::make_unique<PackArchive>((dir / "Script.tpf").string());
        services.script = std::make_unique<StoryScriptEngine>();
        inputSnapshot = {};
        requestedScene = SceneStage;
        startEntry = 0;
    }
    void TearDown() override {
        scene.reset();
        ScreenFixture::TearDown();
        startEntry = 0;
    }
    void Start(const std::string& source) {
        test::WriteFile(dir / "Script.tpf" / "Torivela.bin",
                        tools::CompileScript(source).program);
        scene = std::make_unique<StageScene>();
    }
    void StageFrame() {
        scene->Update();
        scene->Draw();
        ++frames;
    }
    int GetBombSounds() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(),
                                           SoundRequest{SoundRequest::PlayEffect, EffectGetBomb}));
    }
    // Runs frames until the script has played `n` GetBomb sounds; returns the
    // frame number (1-based) on which that happened, 0 if it never did.
    int FrameOfSound(int n, int limit = 1000) {
        while (GetBombSounds() < n && frames < limit)
            StageFrame();
        return GetBombSounds() >= n ? frames : 0;
    }

    std::unique_ptr<StageScene> scene;
    int frames = 0;
};

TEST_F(StageSceneTest, CommandsThatDoNotWaitRunInOneFrame) {
    WritePicture("Room.bmp", 640, 480, 40, 40, 200);
    Start("background \"Room.bmp\"\nbackground off\nbackground \"Room.bmp\"\nwindow open\n"
          "music battle\nmusic stop\nsound\nsound\nwait\nsound");
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
    StageFrame();
    EXPECT_EQ(GetBombSounds(), 2);
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitFrames);
    EXPECT_NE(wellKnown.background, nullptr);
    EXPECT_NE(talkWindow, nullptr);
    EXPECT_EQ(requestedScene, SceneStage);
}

struct WaitCase {
    const char* name;
    const char* source;
    int resumeFrame; // the frame on which the command after the wait runs
};

class StageSceneWait : public StageSceneTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(StageSceneWait, ResumesOnItsFrame) {
    Start(std::string("sound\n") + GetParam().source + "\nsound\nend");
    EXPECT_EQ(FrameOfSound(1), 1);
    EXPECT_EQ(FrameOfSound(2), GetParam().resumeFrame);
    StageFrame();
    EXPECT_EQ(scriptRunState, ScriptRunState::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    States, StageSceneWait,
    ::testing::Values(
        // Set in frame 1, counted down in frames 2 to 257.
        WaitCase{"Wait", "wait", 257},
        // No window: the wait ends on the next frame.
        WaitCase{"CloseWithoutWindow", "window close", 2},
        // Speed 64: the fade, updated from the frame it starts in, ends in
        // frame 5's update; frame 6 resumes.
        WaitCase{"FadeIn", "fadein black, 64", 6},
        // A style outside 0 to 4 starts no fade: the slot is empty at once.
        WaitCase{"FadeWithBadStyle", "fadeout 9, 64", 2},
        // No cut-in shown: dismissing it does not wait.
        WaitCase{"DismissWithoutCutIn", "cutin off", 1},
        // No window open: the message shows nothing and does not wait.
        WaitCase{"MessageWithoutWindow", "say \"A\" \"text\"", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageSceneTest, MessageWaitsForThePageAndCloseWaitsForTheWindow) {
    Start("window open\nsay \"Mira\" \"Hello.\"\nsound\nwindow close\nsound");
    StageFrame();
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
    ASSERT_NE(talkWindow, nullptr);
    for (int i = 0; i < 100; ++i)
        StageFrame();
    EXPECT_EQ(GetBombSounds(), 0); // nobody acknowledged the page
    // What the window does when the player acknowledges the finished page.
    scriptRunState = ScriptRunState::Run;
    StageFrame();
    EXPECT_EQ(GetBombSounds(), 1);
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitWindowClose);
    const int closedAt = frames;
    EXPECT_GT(FrameOfSound(2), closedAt + 1); // the window shrinks away first
    EXPECT_EQ(services.objects->CountKind(6, 1), 0);
}

TEST_F(StageSceneTest, CutInWaitsUntilItHasLeft) {
    Start("cutin \"A.ani\", \"B.ani\"\ncutin \"C.ani\", \"D.ani\"\nsound\nwait\ncutin off\n"
          "sound");
    StageFrame();
    EXPECT_EQ(GetBombSounds(), 1);
    EXPECT_EQ(services.objects->LayerCount(5), 1); // the second cut-in was refused
    EXPECT_NE(wellKnown.cutIn, nullptr);
    for (int i = 0; i < 256; ++i)
        StageFrame();
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitCutIn);
    EXPECT_EQ(wellKnown.cutIn, nullptr);
    const int resumed = FrameOfSound(2);
    EXPECT_GT(resumed, 257 + 10); // it fades out first
    EXPECT_EQ(services.objects->LayerCount(5), 0);
}

TEST_F(StageSceneTest, TitleCommandRequestsTheTitleAndTheScriptGoesOn) {
    Start("title\nsound\nwait");
    StageFrame();
    EXPECT_EQ(requestedScene, SceneTitle);
    EXPECT_EQ(GetBombSounds(), 1);
}

TEST_F(StageSceneTest, SecondMenuItemStartsAtEntryOne) {
    startEntry = 1;
    Start("*story\nwait\nend\n*battle\nsound\nwait");
    StageFrame();
    EXPECT_EQ(GetBombSounds(), 1);
}

TEST_F(StageSceneTest, MissingScriptLeavesTheSceneIdle) {
    scene = std::make_unique<StageScene>();
    StageFrame();
    EXPECT_EQ(scriptRunState, ScriptRunState::Idle);
}

} // namespace
} // namespace torivela
