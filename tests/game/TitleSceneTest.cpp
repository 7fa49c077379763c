// The title scene: its fade-in, the menu's hover and click rules, the
// highlight's pulse and after-images, and what leaving the title removes.
#include "game/ScreenFixture.h"

#include "anim/AnimCache.h"
#include "app/GameApp.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"
#include "game/BackgroundPicture.h"
#include "game/MenuAfterimage.h"
#include "game/MenuHighlight.h"
#include "game/TitleMenuItem.h"
#include "game/TitleScene.h"
#include "input/ControllerPointer.h"
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace torivela {
namespace {

// Items are 100 x 20 cells anchored at their centre: item i covers
// (270, y - 10) to (370, y + 10) with y = 330, 370, 410.
AniFile MenuAnimation(int32_t anchorX = 50, int32_t anchorY = 10) {
    AniFile file;
    file.imageName = "TitleMenu.bmp";
    for (int32_t i = 0; i < 3; ++i) {
        file.cells.push_back({0, 20 * i, 100, 20, anchorX, anchorY, 0});
        file.sequences.push_back({{static_cast<uint32_t>(i), 1}});
    }
    return file;
}

class TitleSceneTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        WritePicture("Title.bmp", 640, 480, 0, 160, 0);
        WritePicture("TitleMenu.bmp", 100, 60, 0, 0, 96);
        WriteAnimation("TitleMenu.ani", MenuAnimation());
        inputSnapshot = {};
        requestedScene = SceneTitle;
        startEntry = 0;
        title = std::make_unique<TitleScene>();
    }
    void TearDown() override {
        title.reset();
        ScreenFixture::TearDown();
    }
    void MouseAt(int32_t x, int32_t y, uint8_t left = 0) {
        inputSnapshot.mouseX = x;
        inputSnapshot.mouseY = y;
        inputSnapshot.mouseButton[0] = left;
    }
    void TitleFrame() {
        title->Update();
        title->Draw();
    }
    // Runs frames until the menu takes input.
    void FinishFadeIn() {
        for (int i = 0; i < 40 && title->State() == 0; ++i)
            TitleFrame();
        ASSERT_EQ(title->State(), 1);
    }
    int CursorSounds() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(),
                                           SoundRequest{SoundRequest::PlayEffect, EffectCursor}));
    }
    template <typename T> std::vector<T*> ObjectsOf(int layer) {
        std::vector<T*> found;
        auto& list = services.objects->Layer(layer);
        for (GameObject* o = list.First(); o; o = list.Next())
            if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
        return found;
    }

    std::unique_ptr<TitleScene> title;
};

TEST_F(TitleSceneTest, FadesInTheTitleWhileClicksDoNothing) {
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, SoundRequest::StopMusic);
    ASSERT_NE(wellKnown.transition, nullptr);
    MouseAt(320, 330, 1); // pressed on item 0 through the whole fade
    std::vector<uint16_t> titlePixel;
    int frame = 0;
    while (title->State() == 0 && frame < 40) {
        EXPECT_EQ(requestedScene, SceneTitle);
        TitleFrame();
        ++frame;
        titlePixel.push_back(ScreenPixel(5, 5));
    }
    // Speed 8: progress 0 drawn in frame 1, 256 in frame 33; frame 34 ends it.
    EXPECT_EQ(frame, 34);
    EXPECT_EQ(titlePixel.front(), 0);
    EXPECT_EQ(titlePixel[32], Pixel(0, 160, 0));
    EXPECT_EQ(titlePixel[33], Pixel(0, 160, 0)); // now drawn by the scene
    // The first menu frame takes the hover and the click.
    EXPECT_EQ(sounds.size(), 3u);
    EXPECT_EQ(requestedScene, SceneStage);
    // The items draw over the fade at full strength.
    EXPECT_EQ(ScreenPixel(320, 330), Pixel(0, 160, 96));
}

TEST_F(TitleSceneTest, HoverHighlightsAndPlaysTheCursorOncePerChange) {
    FinishFadeIn();
    MouseAt(10, 10);
    TitleFrame();
    EXPECT_EQ(title->Hovered(), -1);
    EXPECT_EQ(CursorSounds(), 0);

    struct Step {
        int32_t x, y;
        int32_t hovered;
        int cursorSounds;
    };
    const Step steps[] = {
        {320, 330, 0, 1}, {330, 335, 0, 1}, // staying on item 0 plays nothing more
        {300, 370, 1, 2}, {10, 10, 1, 2},   // leaving every item keeps the highlight
        {369, 339, 0, 3}, {370, 330, 0, 3}, // right edge is outside
        {320, 419, 2, 4}, {320, 420, 2, 4}, // bottom edge is outside
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        MouseAt(step.x, step.y);
        TitleFrame();
        EXPECT_EQ(title->Hovered(), step.hovered);
        EXPECT_EQ(CursorSounds(), step.cursorSounds);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(title->Item(i)->Highlighted(), i == step.hovered);
    }
    EXPECT_EQ(requestedScene, SceneTitle);
}

TEST_F(TitleSceneTest, ClickPicksTheItemUnderTheMouse) {
    struct Case {
        int32_t y;
        int32_t scene;
        int32_t entry;
    };
    for (const Case& c : {Case{370, SceneStage, 1}, Case{330, SceneStage, 0},
                          Case{410, SceneQuit, 1}, Case{460, SceneTitle, 1}}) {
        SCOPED_TRACE(c.y);
        title.reset();
        requestedScene = SceneTitle;
        startEntry = 1;
        title = std::make_unique<TitleScene>();
        MouseAt(0, 0);
        FinishFadeIn();
        sounds.clear();
        MouseAt(320, c.y, 2); // released: not a click
        TitleFrame();
        EXPECT_EQ(requestedScene, SceneTitle);
        MouseAt(320, c.y, 1);
        TitleFrame();
        EXPECT_EQ(requestedScene, c.scene);
        EXPECT_EQ(startEntry, c.entry);
        const bool onItem = c.scene != SceneTitle;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(),
                             SoundRequest{SoundRequest::PlayEffect, EffectDecide}),
                  onItem ? 1 : 0);
    }
}

TEST_F(TitleSceneTest, HighlightPulsesAndSendsOutSixteenPairsOfAfterimages) {
    FinishFadeIn();
    MouseAt(320, 370);
    TitleFrame(); // frame 1: highlights item 1 and adds the highlight
    TitleMenuItem* item = title->Item(1);
    EXPECT_EQ(item->Alpha(), 256);
    TitleFrame(); // frame 2: the highlight joins its layer
    ASSERT_EQ(ObjectsOf<MenuHighlight>(6).size(), 1u);
    EXPECT_TRUE(ObjectsOf<MenuAfterimage>(6).empty());

    TitleFrame(); // frame 3, the highlight's first update: a pair at the item's own x
    auto pair = ObjectsOf<MenuAfterimage>(6);
    ASSERT_EQ(pair.size(), 2u);
    for (MenuAfterimage* a : pair) {
        EXPECT_EQ(a->x, 320);
        EXPECT_EQ(a->y, 370);
        EXPECT_EQ(a->sequence, 1);
        EXPECT_EQ(a->ScaleX(), 256);
        EXPECT_EQ(a->Alpha(), 32);
    }
    int frames = 3;
    size_t most = 0;
    int32_t farthest = 0;
    while (!ObjectsOf<MenuHighlight>(6).empty() && frames < 40) {
        TitleFrame();
        ++frames;
        auto images = ObjectsOf<MenuAfterimage>(6);
        most = std::max(most, images.size());
        for (MenuAfterimage* a : images)
            farthest = std::max(farthest, a->x - 320);
    }
    EXPECT_EQ(frames, 18); // the 16th update kills it
    EXPECT_EQ(most, 16u);  // 8 updates of life each, a pair per update
    EXPECT_EQ(farthest, 82);
    for (int i = 0; i < 8; ++i)
        TitleFrame();
    EXPECT_TRUE(ObjectsOf<MenuAfterimage>(6).empty());

    // The item pulses from frame 2 on: 25 updates so far, 4 each.
    EXPECT_EQ(item->Alpha(), 256 - 4 * 25);
    for (int update = 25; update < 48; ++update)
        TitleFrame();
    EXPECT_EQ(item->Alpha(), 64);
    for (int update = 48; update < 96; ++update)
        TitleFrame();
    EXPECT_EQ(item->Alpha(), 256);
    TitleFrame();
    EXPECT_EQ(item->Alpha(), 252);
}

TEST_F(TitleSceneTest, LeavingTheTitleClearsLayersZeroToSevenAndReleasesItsFiles) {
    FinishFadeIn();
    MouseAt(320, 330);
    TitleFrame();
    TitleFrame();
    auto keep = std::make_unique<GameObject>();
    SpawnParams params;
    GameObject* top = services.objects->Add(keep.release(), &params);
    top->layer = 8;
    services.objects->FlushPending();
    EXPECT_GT(services.objects->LayerCount(6), 3);
    title.reset();
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(services.objects->LayerCount(n), 0) << n;
    EXPECT_EQ(services.objects->LayerCount(8), 1);
    EXPECT_EQ(services.animCache->Size(), 0u);
    EXPECT_EQ(services.animCache->Images().Size(), 0u);
}

TEST_F(TitleSceneTest, ObjectsLeftByTheLastSceneStayAndAreCaptured) {
    TitleFrame(); // the fade joins its layer, so the scene's end removes it
    title.reset();
    WritePicture("Story.bmp", 640, 480, 90, 0, 0);
    SpawnParams params;
    params.source = services.packs[DataPack].get();
    params.name = "Story.bmp";
    services.objects->Add(new BackgroundPicture, &params);
    services.objects->FlushPending();
    title = std::make_unique<TitleScene>();
    FinishFadeIn();
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(90, 0, 0)); // drawn over the title picture
}

// The whole program: boots into the title and quits through item 2.
TEST_F(TitleSceneTest, MenuWorksInTheRunningProgram) {
    TitleFrame();
    title.reset();
    services.Release();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path()); // Score.dat lands there
    Options options;
    options.frames = 60;
    options.headless = true;
    options.seed = 3;
    options.dataDir = dir.Path().string();
    HeadlessWindow window;
    GameApp app(options, window);
    ASSERT_TRUE(app.Create(window, WindowSettings{}));
    int frame = 0;
    app.beforeFrame = [&] {
        ++frame;
        auto& mouse = app.Latch().State().mouse;
        mouse.x = 320;
        mouse.y = 410;
        mouse.buttons[0] = frame == 20 || frame == 40;
    };
    app.RunMessageLoop();
    std::filesystem::current_path(previous);
    EXPECT_EQ(currentScene, SceneQuit);
    EXPECT_EQ(frame, 40); // the click during the fade-in was ignored
}

// The d-pad steps the pointer to the centres of the items' cells wherever
// their anchors are, so stepping down to QUIT and pressing A quits.
TEST_F(TitleSceneTest, DpadStepsToTheCentresOfTheItems) {
    title.reset();
    services.Release();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path()); // Score.dat lands there
    struct Case {
        int32_t anchorX, anchorY;
    };
    for (const Case c : {Case{50, 10}, Case{0, 0}, Case{100, 20}, Case{-30, 40}}) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchorX) + "," + std::to_string(c.anchorY));
        WriteAnimation("TitleMenu.ani", MenuAnimation(c.anchorX, c.anchorY));
        Options options;
        options.frames = 60;
        options.headless = true;
        options.seed = 3;
        options.dataDir = dir.Path().string();
        HeadlessWindow window;
        GameApp app(options, window);
        ASSERT_TRUE(app.Create(window, WindowSettings{}));
        int frame = 0;
        app.beforeFrame = [&] {
            ++frame;
            HeadlessInput& in = app.Latch().State();
            in.joystickPresent = true;
            // Down three times (onto item 0, 1, then 2), then A.
            in.joystick.dpad = frame == 36 || frame == 38 || frame == 40 ? pad::Down : 0;
            in.joystick.buttons = frame == 44 ? pad::A : 0;
        };
        app.RunMessageLoop();
        EXPECT_EQ(currentScene, SceneQuit);
        EXPECT_EQ(frame, 44);
    }
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace torivela
