// The running program on the headless backend: start-up, the scene switch,
// Escape, the frame limit, record and replay, and the state dump.
#include "app/GameApp.h"
#include "TestSupport.h"
#include "app/StateDump.h"
#include "core/PixelFormat.h"
#include "display/Display.h"
#include "display/ImageSurface.h"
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

// Escape is read after the scene's update, so its quit request overwrites a
// scene request of the same frame (the boot scene's request for the title).
TEST_F(GameAppTest, EscapeWinsOverASceneRequestOfTheSameFrame) {
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    ASSERT_EQ(requestedScene, SceneTitle);
    app.Latch().State().SetKey(scan::Escape, true);
    app.OnIdle();
    EXPECT_EQ(currentScene, SceneQuit);
}

// F12 held: one screenshot at once, then after 32 more frames one per frame.
TEST_F(GameAppTest, HeldF12TakesAShotAtOnceThenEveryFrameAfter32) {
    struct Case {
        int heldFrames, shots;
    } cases[] = {{1, 1}, {32, 1}, {33, 2}, {35, 4}};
    for (const Case& c : cases) {
        for (const auto& file : std::filesystem::directory_iterator("."))
            if (file.path().extension() == ".BMP") std::filesystem::remove(file.path());
        options.frames = 60;
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        int frames = 0;
        app.beforeFrame = [&] {
            ++frames;
            app.Latch().State().SetKey(scan::F12, frames >= 10 && frames < 10 + c.heldFrames);
        };
        app.RunMessageLoop();
        int shots = 0;
        for (const auto& file : std::filesystem::directory_iterator("."))
            shots += file.path().extension() == ".BMP";
        EXPECT_EQ(shots, c.shots) << "held " << c.heldFrames << " frames";
    }
}

// The controller's pointer is drawn for the output only: the presented frame
// shows it, while the back buffer that captures read (an F12 shot, the next
// frame before it is drawn) never holds it.
TEST_F(GameAppTest, ControllerPointerIsShownButNeverCaptured) {
    options.frames = 12;
    platform.presenter.CopyEachFrame();
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    const uint16_t white = PixelFormat(CurrentPixelFormat().Layout()).PackRgb(255, 255, 255);
    // White pixels in the arrow's box at the pointer.
    const auto arrowPixels = [&](auto pixelAt) {
        const int32_t x = app.Latch().Pointer().X(), y = app.Latch().Pointer().Y();
        int count = 0;
        for (int32_t dy = 0; dy < 18; ++dy)
            for (int32_t dx = 0; dx < 12; ++dx)
                count += pixelAt(x + dx, y + dy) == white;
        return count;
    };
    int frames = 0, presentedArrow = 0, backBufferArrow = -1;
    app.beforeFrame = [&] {
        ++frames;
        HeadlessInput& in = app.Latch().State();
        in.joystickPresent = true;
        in.joystick.stickX = frames < 8 ? 20000 : 0; // steers, then rests
        in.SetKey(scan::F12, frames == 10);
        if (frames != 10) return;
        ASSERT_TRUE(app.Latch().Pointer().ControllerOwns());
        const std::vector<uint16_t> shown = platform.presenter.LastFrame();
        presentedArrow = arrowPixels([&](int32_t x, int32_t y) { return shown[y * 640 + x]; });
        backBufferArrow =
            arrowPixels([&](int32_t x, int32_t y) { return services.display->PixelAt(x, y); });
    };
    app.RunMessageLoop();
    EXPECT_GT(presentedArrow, 30) << "the presented frame shows the arrow";
    EXPECT_EQ(backBufferArrow, 0) << "the next frame's back buffer holds none of it";
    ImageSurface shot;
    ASSERT_TRUE(shot.LoadFromFile("SCREEN00.BMP", false, true));
    EXPECT_EQ(arrowPixels([&](int32_t x, int32_t y) { return shot.PixelAt(x, y); }), 0)
        << "the F12 shot holds none of it";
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

// F1 opens the options panel: no logic frame runs while it is open, Escape
// then closes it instead of quitting, and the next Escape quits.
TEST_F(GameAppTest, ThePanelPausesAndEscapeClosesItFirst) {
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    int frames = 0;
    int64_t logicWhenOpened = -1;
    app.beforeFrame = [&] {
        ++frames;
        auto& state = app.Latch().State();
        state.SetKey(scan::F1, frames == 10);
        state.SetKey(scan::Escape, frames == 30 || frames == 40);
        if (frames == 11) logicWhenOpened = app.LogicFrames();
        if (frames == 29) {
            EXPECT_TRUE(app.Panel().IsOpen());
            EXPECT_EQ(app.LogicFrames(), logicWhenOpened) << "logic ran while paused";
            EXPECT_EQ(app.PauseReasons(), uint32_t{PauseOptions});
        }
        if (frames == 31) {
            EXPECT_FALSE(app.Panel().IsOpen());
            EXPECT_FALSE(app.Paused());
        }
    };
    app.RunMessageLoop();
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(app.PausedFrames(), 20); // frames 10 to 29; frame 30 closes and runs
    EXPECT_EQ(app.LogicFrames(), 20);
    EXPECT_EQ(currentScene, SceneQuit);
}

// On the title a click on the gear opens the panel too; elsewhere it does not.
TEST_F(GameAppTest, TheTitlesGearOpensThePanel) {
    GameApp app(options, platform);
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    app.OnIdle(); // the boot scene, then the title
    ASSERT_EQ(currentScene, SceneTitle);
    auto& state = app.Latch().State();
    state.mouse.x = 10;
    state.mouse.y = 10;
    state.mouse.buttons[0] = true;
    app.OnIdle();
    state.mouse.buttons[0] = false;
    app.OnIdle();
    EXPECT_FALSE(app.Panel().IsOpen());
    const Rect gear = OptionsPanel::GearRect();
    state.mouse.x = (gear.left + gear.right) / 2;
    state.mouse.y = (gear.top + gear.bottom) / 2;
    state.mouse.buttons[0] = true;
    app.OnIdle();
    EXPECT_TRUE(app.Panel().IsOpen());
    EXPECT_TRUE(app.Paused());
}

// A language whose overlays are not at hand is asked of the host (the web
// page fetches them) by its own name; the game stays in its language meanwhile.
TEST_F(GameAppTest, AMissingLanguageIsFetchedByName) {
    GameApp app(options, platform);
    std::vector<std::string> asked;
    app.fetchLanguage = [&](const std::string& language) {
        asked.push_back(language);
        return true;
    };
    ASSERT_TRUE(app.Create(platform, WindowSettings{}));
    int frames = 0;
    app.beforeFrame = [&] {
        ++frames;
        auto& state = app.Latch().State();
        state.SetKey(scan::F1, frames == 5);
        state.SetKey(scan::Right, frames == 10);
    };
    for (int i = 0; i < 20; ++i)
        app.OnIdle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "ja");
    EXPECT_EQ(app.CurrentSettings().language, "en");
    EXPECT_EQ(app.ShownLanguage(), "en");
}

// A recording made with a text speed other than normal and a pause from the
// window's focus starts with a settings line and marks the paused frames; a
// replay runs with both, and a recording without the line runs with the
// defaults whatever the player's settings say.
TEST_F(GameAppTest, RecordingsCarryTheLogicSettingsAndOutsidePauses) {
    Settings fast;
    fast.textSpeed = TextSpeed::Fast;
    {
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_FALSE(app.Latch().StartRecording("input.txt", fast));
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        for (int i = 0; i < 6; ++i) {
            app.Latch().SetOutsidePause(i == 3 ? uint32_t{PauseInactive} : 0);
            app.Latch().LatchFrame();
            app.Latch().RecordFrame();
        }
        app.Latch().FlushRecording();
    }
    const std::vector<uint8_t> bytes = test::ReadFile("input.txt");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("# settings text_speed=fast auto_advance=0", 0), 0u) << text;
    EXPECT_NE(text.find(" p4\n"), std::string::npos) << text;

    options.replayPath = "input.txt";
    options.frames = 6;
    options.dumpStatePath = "state.json";
    {
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_FALSE(app.Latch().StartReplay("input.txt"));
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        app.RunMessageLoop();
        EXPECT_EQ(LiveSettings().textSpeed, TextSpeed::Fast);
        EXPECT_EQ(app.PausedFrames(), 1);
    }
    const std::string old = "0 0 0 0 0 0 0 -\n";
    test::WriteFile("old.txt", std::vector<uint8_t>(old.begin(), old.end()));
    HeadlessWindow window;
    GameApp app(options, window);
    app.SetSettings(fast);
    ASSERT_FALSE(app.Latch().StartReplay("old.txt"));
    ASSERT_TRUE(app.Create(window, WindowSettings{}));
    EXPECT_EQ(LiveSettings().textSpeed, TextSpeed::Normal);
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
