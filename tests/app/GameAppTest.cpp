// The running program on the headless backend: start-up, the scene switch,
// Escape, the frame limit, record and replay, and the state dump.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/StateDump.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/InputSnapshot.h"
#include "framework/Scene.h"
#include "input/ScanCodes.h"
#include "platform/headless/HeadlessWindow.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torivela {
namespace {

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        options.headless = true;
        options.seed = 7;
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    test::ScratchDir dir;
    std::filesystem::path previous;
    Options options;
    HeadlessWindow platform;
};

TEST_F(GameAppTest, BootsIntoTheTitleAndQuitsAfterTheFrameLimit) {
    options.frames = 30;
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    EXPECT_EQ(currentScene, SceneBoot);
    EXPECT_EQ(requestedScene, SceneTitle);
    ASSERT_NE(services.display, nullptr);
    app.OnIdle(); // the boot scene's frame, then the switch
    EXPECT_EQ(currentScene, SceneTitle);
    app.RunMessageLoop();
    EXPECT_EQ(app.LogicFrames(), 30);
    EXPECT_EQ(currentScene, SceneQuit);
    EXPECT_EQ(services.display, nullptr); // released at exit
    EXPECT_EQ(platform.presenter.FramesPresented(), 30);
    EXPECT_TRUE(std::filesystem::exists("Score.dat"));
}

TEST_F(GameAppTest, EscapeQuitsFromAnyScene) {
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    int frames = 0;
    app.beforeFrame = [&] {
        if (++frames == 5) app.Latch().State().SetKey(scan::Escape, true);
    };
    app.RunMessageLoop();
    EXPECT_EQ(app.LogicFrames(), 5);
    EXPECT_EQ(currentScene, SceneQuit);
}

TEST_F(GameAppTest, ReplayReproducesTheRecordedInput) {
    options.frames = 40;
    options.recordPath = "input.txt";
    {
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_FALSE(app.Latch().StartRecording(options.recordPath));
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        int frame = 0;
        app.beforeFrame = [&] {
            ++frame;
            auto& state = app.Latch().State();
            state.mouse.x = frame * 3;
            state.mouse.y = 100 - frame;
            state.mouse.buttons[0] = frame % 7 < 2;
            state.SetKey(scan::Z, frame % 5 == 0);
        };
        app.RunMessageLoop();
    }
    EXPECT_FALSE(test::ReadFile("input.txt").empty());

    options.recordPath.clear();
    options.replayPath = "input.txt";
    HeadlessWindow window;
    GameApp app(options, window);
    ASSERT_FALSE(app.Latch().StartReplay(options.replayPath));
    ASSERT_TRUE(app.Create(window, WindowSettings{}));
    std::vector<int> mouseX, left;
    int zPresses = 0;
    // Observe the snapshot the scene sees, frame by frame.
    for (int i = 0; i < 40; ++i) {
        app.OnIdle();
        mouseX.push_back(inputSnapshot.mouseX);
        left.push_back(inputSnapshot.mouseButton[0]);
        zPresses += (inputSnapshot.padPressed & 0x10) ? 1 : 0;
    }
    EXPECT_EQ(mouseX[0], 3);
    EXPECT_EQ(mouseX[39], 120);
    EXPECT_EQ(left[0], 1);  // pressed on frame 1 (frame % 7 == 1)
    EXPECT_EQ(left[1], 2);  // released on frame 2
    EXPECT_EQ(left[6], 1);  // frame 7: pressed again, but far from the last press
    EXPECT_EQ(zPresses, 8); // frames 5, 10, ..., 40
}

TEST_F(GameAppTest, ServicesEndWithTheAppThatStartedThem) {
    // An app that never reached OnExit: the sound device it started refers to
    // its window's audio, which must not be stopped after the window is gone.
    {
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        app.OnIdle(); // the boot scene starts every service
        ASSERT_NE(services.soundDevice, nullptr);
        ASSERT_NE(PublishedMixer(), nullptr);
    }
    EXPECT_EQ(services.soundDevice, nullptr);
    EXPECT_EQ(services.display, nullptr);
    EXPECT_EQ(PublishedMixer(), nullptr);
}

TEST_F(GameAppTest, DisplayFailureEndsTheProcessWithAMessage) {
    platform.presenter.FailNextOpen("no video");
    GameApp app(options, platform);
    EXPECT_EXIT(app.Create(platform, WindowSettings{}), ::testing::ExitedWithCode(255),
                "TORIVELA: DirectDrawの初期化に失敗しました");
}

TEST_F(GameAppTest, StateDumpNamesFramesSceneAndScores) {
    options.frames = 3;
    options.dumpStatePath = "state.json";
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    app.RunMessageLoop();
    auto bytes = test::ReadFile("state.json");
    std::string json(bytes.begin(), bytes.end());
    EXPECT_NE(json.find("\"frame\": 3"), std::string::npos) << json;
    EXPECT_NE(json.find("\"seed\": 7"), std::string::npos) << json;
    EXPECT_NE(json.find("\"highScore\": 0"), std::string::npos) << json;
}

} // namespace
} // namespace torivela
