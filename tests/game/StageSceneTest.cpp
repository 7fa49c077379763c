// The stage scene's script pump: commands that do not wait run in one frame,
// each wait state resumes on its exact frame, the script's end and entry 1.
#include "game/ScreenFixture.h"

#include "anim/AnimCache.h"
#include "battle/Announcement.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "dialogue/TalkWindow.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/Settings.h"
#include "framework/WellKnownObjects.h"
#include "game/StageEndFade.h"
#include "game/StageScene.h"
#include "game/TitleScene.h"
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "platform/headless/VirtualClock.h"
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
        test::WriteFile(dir / "Script.tpf" / "Torivela.bin", tools::CompileScript(source).program);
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

    // Lengths of the announcements on screen: "STAGE 1" 7, "READY!" 6,
    // "GO!!" 4, "GAME OVER" 9, "STAGE CLEAR!" 12.
    std::vector<int32_t> Announcements() {
        std::vector<int32_t> lengths;
        auto& list = services.objects->Layer(6);
        for (GameObject* o = list.First(); o; o = list.Next())
            if (auto* a = dynamic_cast<Announcement*>(o)) lengths.push_back(a->Length());
        return lengths;
    }
    void FramesUntil(int frame) {
        while (frames < frame)
            StageFrame();
    }
    // Runs frames until the scene reaches `state`; returns that frame.
    int FrameOfState(int32_t state, int limit = 2000) {
        while (scene->State() != state && frames < limit)
            StageFrame();
        return scene->State() == state ? frames : 0;
    }
    static void KillWithBombs(Character& c) {
        while (c.state != Character::Dead)
            c.Damage(nullptr, c.x, c.y);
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

INSTANTIATE_TEST_SUITE_P(States, StageSceneWait,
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

TEST_F(StageSceneTest, StageIsAnnouncedThenPlayed) {
    Start("stage 0\nsound");
    StageFrame();
    EXPECT_EQ(scene->State(), StageAnnouncing);
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitStage);
    EXPECT_EQ(GetBombSounds(), 0);
    EXPECT_EQ(Announcements(), std::vector<int32_t>{7});
    FramesUntil(95);
    EXPECT_EQ(Announcements().size(), 1u);
    StageFrame(); // 96: READY!
    EXPECT_EQ(Announcements(), (std::vector<int32_t>{7, 6}));
    FramesUntil(191);
    EXPECT_EQ(scene->State(), StageAnnouncing);
    StageFrame(); // 192: GO!!
    EXPECT_EQ(scene->State(), StagePlaying);
    EXPECT_EQ(Announcements().back(), 4);
    EXPECT_EQ(scene->Timer(), 0);
}

TEST_F(StageSceneTest, ClearFadesOutAndTheScriptResumesAfterTheFade) {
    Start("stage 0\nsound\nwait");
    ASSERT_EQ(FrameOfState(StagePlaying), 192);
    Character* enemy = scene->Enemies().First();
    ASSERT_NE(enemy, nullptr);
    KillWithBombs(*enemy);
    StageFrame();
    EXPECT_EQ(scene->State(), StageClear);
    const int clearedAt = frames;
    StageFrame(); // the announcement joins its layer
    EXPECT_EQ(Announcements().back(), 12);
    FramesUntil(clearedAt + 127);
    EXPECT_EQ(services.objects->LayerCount(ScreenLayer), 0);
    EXPECT_EQ(services.objects->LayerCount(0), 1); // the field
    StageFrame();                                  // 128 frames later: the end sequence
    EXPECT_EQ(services.objects->LayerCount(ScreenLayer), 1);
    for (int layer : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(services.objects->LayerCount(layer), 0) << layer;
    int fadeGoneAt = 0;
    while (GetBombSounds() == 0 && frames < clearedAt + 400) {
        StageFrame();
        if (!fadeGoneAt && services.objects->LayerCount(ScreenLayer) == 0) fadeGoneAt = frames;
    }
    // The frame after the fade is gone sees its layer empty after the script
    // pump has run; the script runs on the frame after that.
    EXPECT_EQ(frames, fadeGoneAt + 2);
    EXPECT_GE(fadeGoneAt, clearedAt + 128 + 64);
    EXPECT_EQ(scene->State(), StageIdle);
}

TEST_F(StageSceneTest, ChordOfJOAndVClearsWithEnemiesAlive) {
    Start("stage 4");
    FrameOfState(StagePlaying);
    EXPECT_EQ(scene->Enemies().Count(), 9);
    inputSnapshot.keys[scan::J] = inputSnapshot.keys[scan::O] = 0x80;
    StageFrame();
    EXPECT_EQ(scene->State(), StagePlaying);
    inputSnapshot.keys[scan::V] = 0x80;
    StageFrame();
    EXPECT_EQ(scene->State(), StageClear);
}

TEST_F(StageSceneTest, GameOverWaitsForGoThenReturnsToTheTitleAfterTheFade) {
    Start("stage 0");
    StageFrame();
    ASSERT_NE(scene->Player(), nullptr);
    KillWithBombs(*scene->Player()); // dead while the stage is still announced
    FramesUntil(191);
    EXPECT_EQ(scene->State(), StageAnnouncing);
    StageFrame(); // GO!!, and the first playing frame's check sees the dead player
    EXPECT_EQ(scene->State(), StageGameOver);
    const int overAt = frames;
    StageFrame();
    EXPECT_EQ(Announcements().back(), 9);
    FramesUntil(overAt + 255);
    EXPECT_EQ(services.objects->LayerCount(ScreenLayer), 0);
    StageFrame();
    EXPECT_EQ(services.objects->LayerCount(ScreenLayer), 1);
    while (requestedScene != SceneTitle && frames < overAt + 600)
        StageFrame();
    EXPECT_GE(frames, overAt + 256 + 64);
    EXPECT_EQ(services.objects->LayerCount(ScreenLayer), 0);
}

// Construction: the score back to 0, the pad's repeat table all 0 inside the
// stage, the seven effect animations and the dialogue font held in the caches.
TEST_F(StageSceneTest, ConstructionResetsScoreAndRepeatsAndPreloadsTheEffects) {
    const char* effects[] = {"Smoke.ani",  "Bomb.ani",   "Explosion.ani", "Number.ani",
                             "Ripple.ani", "Shadow.ani", "Spark.ani"};
    WritePicture("Effects.bmp", 8, 8, 255, 255, 255);
    AniFile file;
    file.imageName = "Effects.bmp";
    file.cells = {{0, 0, 8, 8, 4, 4, 0}};
    file.sequences = {{{0, 1}}};
    for (const char* name : effects)
        WriteAnimation(name, file);
    VirtualClock clock;
    const RepeatTable repeats = GameRepeatTable();
    services.input = std::make_unique<InputSystem>(nullptr, clock, &repeats, nullptr);
    ASSERT_NE(services.input->repeat, RepeatTable{});
    battle.score = 500;

    Start("end");
    EXPECT_EQ(battle.score, 0);
    EXPECT_EQ(services.input->repeat, RepeatTable{});
    EXPECT_EQ(services.animCache->Size(), std::size(effects));
    for (const char* name : effects) {
        Animation* held =
            services.animCache->LoadFromPack(*services.packs[DataPack], name, false, true);
        ASSERT_NE(held, nullptr) << name;
        EXPECT_EQ(services.animCache->RefCount(held), 2) << name << ": the scene holds one";
        services.animCache->Release(held);
    }
    scene.reset();
    EXPECT_EQ(services.animCache->Size(), 0u) << "the scene gives its preloads back";
    services.input.reset();
}

// A frame in which the player and the last enemy both die is a game over:
// the game-over check runs first, and no clear is announced.
TEST_F(StageSceneTest, PlayerAndLastEnemyDyingTogetherIsGameOver) {
    Start("stage 0");
    FrameOfState(StagePlaying);
    ASSERT_EQ(scene->Enemies().Count(), 1);
    KillWithBombs(*scene->Player());
    KillWithBombs(*scene->Enemies().First());
    StageFrame();
    EXPECT_EQ(scene->State(), StageGameOver);
    StageFrame();
    const auto shown = Announcements();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 9), shown.end()) << "GAME OVER";
    EXPECT_EQ(std::find(shown.begin(), shown.end(), 12), shown.end()) << "no STAGE CLEAR!";
}

// Enemies stand where two draws each put them: x = (draw mod 640) x 256,
// then y = (draw mod 480) x 256, in line-up order.
TEST_F(StageSceneTest, EnemiesStandWhereTheirDrawsPutThem) {
    Start("stage 4");
    for (uint32_t seed : {1u, 99u}) {
        SeedRandom(seed);
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (int i = 0; i < 9; ++i) {
            const int32_t x = DrawRandom() % 640 * 256;
            expected.emplace_back(x, DrawRandom() % 480 * 256);
        }
        scene = std::make_unique<StageScene>();
        SeedRandom(seed);
        StageFrame();
        std::vector<std::pair<int32_t, int32_t>> placed;
        auto& enemies = scene->Enemies();
        for (Character* c = enemies.First(); c; c = enemies.Next())
            placed.emplace_back(c->x, c->y);
        EXPECT_EQ(placed, expected) << "seed " << seed;
        for (int layer = 0; layer < 8; ++layer)
            services.objects->ClearLayer(layer);
        services.objects->FlushPending();
    }
}

struct LineUpCase {
    int32_t stage;
    std::vector<int32_t> kinds;
};

class StageLineUp : public StageSceneTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(StageLineUp, SpawnsItsEnemiesOnTheField) {
    Start("stage " + std::to_string(GetParam().stage));
    StageFrame();
    std::vector<int32_t> kinds;
    auto& enemies = scene->Enemies();
    for (Character* c = enemies.First(); c; c = enemies.Next()) {
        kinds.push_back(c->kind);
        EXPECT_EQ(c->x % 256, 0);
        EXPECT_EQ(c->y % 256, 0);
        EXPECT_TRUE(c->x >= 0 && c->x < 640 * 256 && c->y >= 0 && c->y < 480 * 256);
    }
    EXPECT_EQ(kinds, GetParam().kinds);
    ASSERT_NE(scene->Player(), nullptr);
    EXPECT_EQ(scene->Player()->isPlayer, 1u);
    EXPECT_EQ(battle.player, scene->Player());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageLineUp,
    ::testing::Values(LineUpCase{0, {1}}, LineUpCase{1, {2, 11, 12}},
                      LineUpCase{4, {1, 2, 3, 4, 5, 11, 12, 13, 14}}, LineUpCase{5, {1}},
                      LineUpCase{18, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
                      LineUpCase{19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1}},
                      LineUpCase{-3, {}}));

TEST_F(StageSceneTest, MouseGivesThePlayerItsOrders) {
    Start("stage 0");
    StageFrame();
    Character& p = *scene->Player();
    p.ResetToIdle();
    inputSnapshot.mouseX = p.screenX + 100;
    inputSnapshot.mouseY = p.screenY;
    struct Step {
        uint8_t left, right, middle;
        int32_t targetSpeed;
    };
    const Step steps[] = {
        {MousePressed, 0, 0, 512},
        {MouseHeld, 0, 0, 512},
        {MouseReleased, 0, 0, 512},
        {0, 0, 0, 0}, // the release frame still walks
        {MousePressed | MouseDoubleClick, 0, 0, 1024},
        {0, 0, MouseHeld, 1024},
        {0, 0, 0, 0},
    };
    for (const Step& step : steps) {
        inputSnapshot.mouseButton = {step.left, step.right, step.middle};
        scene->Update();
        EXPECT_EQ(p.targetSpeed, step.targetSpeed);
        EXPECT_EQ(p.targetAngle, 0); // toward the cursor on the right
    }
    p.ResetToIdle();
    inputSnapshot.mouseButton = {0, MousePressed, 0};
    inputSnapshot.mouseY = p.screenY + 100;
    inputSnapshot.mouseX = p.screenX;
    scene->Update();
    EXPECT_EQ(p.state, Character::Throwing);
    EXPECT_EQ(p.targetX, inputSnapshot.mouseX * 256);
    EXPECT_EQ(p.targetY, inputSnapshot.mouseY * 256);
}

// Hold-free play: with toggle walk (run) a click of the left (middle) button
// starts walking (running) toward the pointer, held or not, and the next
// click of it stops; the other option's button still walks or runs while
// held; a click on a dialogue page is the page's.
TEST_F(StageSceneTest, ToggleWalkAndRunStartAndStopOnClicks) {
    Start("stage 0");
    StageFrame();
    Character& p = *scene->Player();
    p.ResetToIdle();
    inputSnapshot.mouseX = p.screenX;
    inputSnapshot.mouseY = p.screenY + 100;
    LiveSettings().toggleWalk = true;
    LiveSettings().toggleRun = true;
    struct Step {
        uint8_t left, middle;
        int32_t targetSpeed;
    };
    const Step steps[] = {
        {MousePressed, 0, 512},                  // starts walking
        {MouseHeld, 0, 512},                     // held or not,
        {MouseReleased, 0, 512},                 //
        {0, 0, 512},                             // it walks on
        {0, MousePressed, 1024},                 // a middle click runs instead
        {0, 0, 1024},                            //
        {MousePressed, 0, 512},                  // a left click walks again
        {MousePressed | MouseDoubleClick, 0, 0}, // and the next one stops
        {0, 0, 0},                               //
        {0, MousePressed, 1024},                 //
        {0, MousePressed | MouseDoubleClick, 0}, // the same for running
    };
    for (const Step& step : steps) {
        inputSnapshot.mouseButton = {step.left, 0, step.middle};
        scene->Update();
        EXPECT_EQ(p.targetSpeed, step.targetSpeed);
        EXPECT_EQ(scene->ToggledSpeed(), step.targetSpeed);
        EXPECT_EQ(p.targetAngle, AngleOf(0, 100)) << "toward the pointer below";
    }
    // Only walk toggles: the middle button runs while held, as always.
    LiveSettings().toggleRun = false;
    for (const Step& step : {Step{MousePressed, 0, 512}, Step{0, MouseHeld, 1024}, Step{0, 0, 512},
                             Step{MousePressed, 0, 0}}) {
        inputSnapshot.mouseButton = {step.left, 0, step.middle};
        scene->Update();
        EXPECT_EQ(p.targetSpeed, step.targetSpeed);
    }
    // Turning the option off stops a walk it started.
    inputSnapshot.mouseButton = {MousePressed, 0, 0};
    scene->Update();
    LiveSettings().toggleWalk = false;
    inputSnapshot.mouseButton = {0, 0, 0};
    scene->Update();
    EXPECT_EQ(p.targetSpeed, 0);
    EXPECT_EQ(scene->ToggledSpeed(), 0);
    LiveSettings() = Settings{};
}

// Aim assist: a throw goes to where the opponent drawn nearest the pointer
// stands when it is within the radius, to the pointer otherwise; dead ones
// are passed over. Off, the pointer is the target.
TEST_F(StageSceneTest, AimAssistSnapsAThrowToTheNearestOpponentWithinItsRadius) {
    Start("stage 1"); // three opponents
    StageFrame();
    Character& p = *scene->Player();
    std::vector<Character*> foes;
    for (Character* c = scene->Enemies().First(); c; c = scene->Enemies().Next())
        foes.push_back(c);
    ASSERT_EQ(foes.size(), 3u);
    const auto place = [](Character& c, int32_t x, int32_t y) {
        c.x = x * 256;
        c.y = y * 256;
        c.z = 0;
        c.screenX = x;
        c.screenY = y;
    };
    place(*foes[0], 100, 100);
    place(*foes[1], 130, 100);
    place(*foes[2], 400, 300);
    const int32_t r = AimAssistRadius;
    const struct {
        int32_t x, y;
        bool assist;
        int32_t wantX, wantY;
    } cases[] = {
        {110, 110, true, 100, 100},                 // nearest of two within the radius
        {125, 95, true, 130, 100},                  //
        {400 + r, 300, true, 400, 300},             // on the radius
        {400 + r + 1, 300, true, 400 + r + 1, 300}, // just outside: the pointer
        {110, 110, false, 110, 110},                // off
    };
    for (const auto& c : cases) {
        LiveSettings().aimAssist = c.assist;
        p.ResetToIdle();
        inputSnapshot.mouseX = c.x;
        inputSnapshot.mouseY = c.y;
        inputSnapshot.mouseButton = {0, MousePressed, 0};
        scene->Update();
        ASSERT_EQ(p.state, Character::Throwing);
        EXPECT_EQ(p.targetX, c.wantX * 256) << c.x << "," << c.y;
        EXPECT_EQ(p.targetY, c.wantY * 256) << c.x << "," << c.y;
        inputSnapshot.mouseButton = {0, 0, 0};
        place(*foes[0], 100, 100);
        place(*foes[1], 130, 100);
        place(*foes[2], 400, 300);
    }
    KillWithBombs(*foes[0]);
    place(*foes[0], 100, 100);
    LiveSettings().aimAssist = true;
    p.ResetToIdle();
    inputSnapshot.mouseX = 105;
    inputSnapshot.mouseY = 100;
    inputSnapshot.mouseButton = {0, MousePressed, 0};
    scene->Update();
    EXPECT_EQ(p.targetX, 130 * 256) << "the fallen one is passed over";
    LiveSettings() = Settings{};
}

TEST(AimAssist, NearestWithinPicksTheClosestInsideTheRadius) {
    const std::vector<AimPoint> points = {{0, 0}, {10, 0}, {50, 50}};
    EXPECT_EQ(NearestWithin(points, 6, 0, 48), std::optional<size_t>(1));
    EXPECT_EQ(NearestWithin(points, 4, 0, 48), std::optional<size_t>(0));
    EXPECT_EQ(NearestWithin(points, 50, 50 + 48, 48), std::optional<size_t>(2));
    EXPECT_EQ(NearestWithin(points, 50, 50 + 49, 48), std::nullopt);
    EXPECT_EQ(NearestWithin({}, 0, 0, 48), std::nullopt);
}

} // namespace
} // namespace torivela
