// The stage scene: construction, the per-frame order, the script pump with its
// wake-ups, the stage state machine and its end sequence, and the script's
// command set.
#include "game/StageScene.h"

#include "anim/AnimCache.h"
#include "battle/Announcement.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "battle/CutIn.h"
#include "dialogue/CaptionBox.h"
#include "dialogue/MessageText.h"
#include "dialogue/TalkWindow.h"
#include "display/Display.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/GameSound.h"
#include "framework/HighScore.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/ReadAloud.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"
#include "game/ScreenTransitions.h"
#include "game/StageEndFade.h"
#include "game/TitleScene.h"
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "resource/PackArchive.h"
#include "script/ScriptRunState.h"
#include "sound/MusicStream.h"
#include "sound/MusicTracks.h"
#include "text/FontCache.h"

#include <string>

namespace torivela {

// Runs the story script and the battles it asks for in one loop per frame. The script's commands
// arrive at Command, which starts an effect, a window or a stage and, where the script must pause,
// sets scriptRunState to a wait. PumpScript ends the waits for transitions, windows, cut-ins and
// frames; the wait for a stage ends in StageFlow after the clear fade. A battle moves through
// stageState from announcing to playing, then to game over or clear. The object manager owns the
// characters, so pointers to them are dropped when their layers are cleared.
int32_t currentStageNumber = -1;
int32_t stagesCleared = 0;

namespace {

// Set by the constructor and cleared by the destructor only if it still names that scene, so a
// newer scene is not forgotten.
StageScene* current = nullptr;

// The length must match the preloaded array of the class, which the constructor fills by the same
// index.
constexpr std::array<const char*, 7> PreloadedAnimations = {
    "Smoke.ani", "Bomb.ani", "Explosion.ani", "Number.ani", "Ripple.ani", "Shadow.ani", "Spark.ani"};
constexpr const char* DialogueFont = "Font1418a.tfn";

// The dialogue window's rectangle.
constexpr int32_t WindowLeft = 32, WindowTop = 304, WindowRight = 608, WindowBottom = 432;

// An empty list counts as all dead, so a stage without enemies is cleared on its first playing
// frame.
bool AllEnemiesDead(PtrList<Character>& enemies) {
    for (Character* enemy = enemies.First(); enemy; enemy = enemies.Next())
        if (enemy->state != Character::Dead) return false;
    return true;
}

// J, O and V held together clear a stage in play, whatever enemies are left.
bool ClearChordDown() {
    return inputSnapshot.keys[scan::J] && inputSnapshot.keys[scan::O] &&
           inputSnapshot.keys[scan::V];
}

} // namespace

StageScene* StageScene::Current() {
    return current;
}

StageScene::StageScene() {
    current = this;
    battle.score = 0;
    currentStageNumber = -1;
    if (PackArchive* data = DataPackArchive()) {
        if (services.animCache) {
            for (size_t i = 0; i < PreloadedAnimations.size(); ++i)
                preloaded[i] =
                    services.animCache->LoadFromPack(*data, PreloadedAnimations[i], true, true);
        }
        if (services.fontCache) dialogueFont = services.fontCache->Load(*data, DialogueFont);
    }
    if (services.script) {
        // Set before the script is loaded, so that a command has a receiver from the start.
        services.script->SetCommandTarget(this);
        services.script->LoadInitial(services.packs[ScriptPack].get(), ScriptName);
        if (startEntry != 0) services.script->Jump(1);
    }
    if (services.input) services.input->repeat.fill(0);
    scriptRunState = ScriptRunState::Run;
    stageState = StageIdle;
}

StageScene::~StageScene() {
    Narrator().ClearPicture();
    // Another scene may have become the target by now; only this scene's own registration is
    // withdrawn.
    if (services.script && services.script->CommandTarget() == this)
        services.script->SetCommandTarget(nullptr);
    // The preloads only keep the battle's shared animations cached while the
    // scene lives; every object holds references of its own.
    for (Animation* animation : preloaded)
        if (animation && services.animCache) services.animCache->Release(animation);
    if (dialogueFont && services.fontCache) services.fontCache->Release(dialogueFont);
    if (current == this) current = nullptr;
}

// The script runs first, so objects its commands add are put in the lists by PrepareObjects and
// updated in the same frame. The outcome is judged after the objects have moved. Game over is
// checked before stage clear: if the player and the last enemy die in one frame, the state has
// already left StagePlaying and the clear is not counted.
void StageScene::Update() {
    PumpScript();
    StageFlow();
    PlayerControl();
    PrepareObjects();
    if (services.objects) services.objects->UpdateAll();
    PurgeObjects();
    CheckGameOver();
    CheckStageClear();
}

void StageScene::Draw() {
    if (Display* display = BackBuffer()) display->Clear(0);
    if (!services.objects) return;
    // Built again because UpdateAll and the purge may have changed the lists since PrepareObjects.
    services.objects->BuildDrawList();
    services.objects->DrawAll();
    // Drawn last so that the caption lies over all objects.
    if (Display* display = BackBuffer()) DrawCaption(*display);
}

// Ends a wait whose condition is met, then runs the script in the same call, so no frame is lost.
// Without an object manager, window and cut-in waits end at once instead of holding the script for
// good. States not listed, such as WaitStage and WaitPage, are ended elsewhere.
void StageScene::PumpScript() {
    ObjectManager* objects = services.objects.get();
    switch (scriptRunState) {
    case ScriptRunState::WaitTransition:
        if (!wellKnown.transition) scriptRunState = ScriptRunState::Run;
        break;
    case ScriptRunState::WaitWindowClose:
        if (!objects || objects->CountKind(6, 1) == 0) scriptRunState = ScriptRunState::Run;
        break;
    case ScriptRunState::WaitCutIn:
        if (!objects || objects->LayerCount(5) == 0) scriptRunState = ScriptRunState::Run;
        break;
    case ScriptRunState::WaitFrames:
        // Counts down before the test, so the count must start at 1 or more. Set to 256 by the
        // Wait command, it lets the script go on in the 256th later call.
        if (--waitFrames == 0) scriptRunState = ScriptRunState::Run;
        break;
    default:
        break;
    }
    if (!services.script) {
        // With no script to run, Run would never be left.
        if (scriptRunState == ScriptRunState::Run) scriptRunState = ScriptRunState::Idle;
        return;
    }
    RunScriptUntilWait(*services.script);
}

void StageScene::Announce(const char* text, int32_t holdTime) {
    if (!services.objects) return;
    SpawnParams params;
    params.source = text;
    params.value = holdTime;
    services.objects->Add(new Announcement, &params);
    Narrator().Announcement(text);
}

// Moves the battle on by counting frames in stageTimer. The end states act in two steps: at the
// exact frame count EndSequence runs once, then later frames wait until the screen layer is empty,
// which means the closing fade is over.
void StageScene::StageFlow() {
    switch (stageState) {
    case StageAnnouncing:
        ++stageTimer;
        if (stageTimer == ReadyFrame) Announce("READY!", 32);
        if (stageTimer == GoFrame) {
            Announce("GO!!", 32);
            stageState = StagePlaying;
            // CheckGameOver does not reset the timer itself, so the 256 frames of a game over
            // count from this zero.
            stageTimer = 0;
        }
        break;
    case StageGameOver:
        ++stageTimer;
        if (stageTimer == GameOverFrames) EndSequence();
        else if (stageTimer > GameOverFrames && services.objects &&
                 services.objects->LayerCount(ScreenLayer) == 0)
            requestedScene = SceneTitle;
        break;
    case StageClear:
        ++stageTimer;
        if (stageTimer == ClearFrames) EndSequence();
        else if (stageTimer > ClearFrames && services.objects &&
                 services.objects->LayerCount(ScreenLayer) == 0) {
            // Wakes the script from WaitStage. PumpScript has already run in this frame, so the
            // story goes on in the next one.
            scriptRunState = ScriptRunState::Run;
            stageState = StageIdle;
        }
        break;
    default:
        break;
    }
}

void StageScene::CheckGameOver() {
    // The player is null before a stage and after EndSequence, so the test for null comes before
    // the state is read.
    if (stageState != StagePlaying || !player || player->state != Character::Dead) return;
    Announce("GAME OVER", 0);
    stageState = StageGameOver;
    SaveHighScoreIfRaised();
}

void StageScene::CheckStageClear() {
    if (stageState != StagePlaying) return;
    if (!AllEnemiesDead(enemies) && !ClearChordDown()) return;
    Announce("STAGE CLEAR!", 0);
    ++stagesCleared;
    stageState = StageClear;
    stageTimer = 0;
    SaveHighScoreIfRaised();
}

// Replaces the battle by a fade of its last picture. StageEndFade is added while the characters
// still exist, because it takes its capture as it is set up; only then are the layers emptied.
void StageScene::EndSequence() {
    ObjectManager* objects = services.objects.get();
    if (!objects) return;
    objects->UpdateAll();
    PrepareObjects();
    objects->Add(new StageEndFade, nullptr);
    // Layer 5, which the WaitCutIn state watches, is not among these.
    for (int layer : {0, 3, 2, 1, 6, 4})
        objects->ClearLayer(layer);
    PurgeObjects();
    // The characters are gone with their layers.
    player = nullptr;
    enemies.Clear();
}

// Carries out one script command and returns 0 for each. A command that sets a wait state stops
// the script until that wait ends; one that leaves the state alone lets the script run on to its
// next command.
int32_t StageScene::Command(int32_t code, const ScriptArguments& arguments) {
    const auto text = [&](int32_t i) { return std::string(arguments.Text(i)); };
    switch (static_cast<ScriptCommand>(code)) {
    case ScriptCommand::StartStage:
        Narrator().ClearPicture();
        StartStage(arguments.Number(0));
        // Only a cleared stage ends this wait; a game over asks for the title scene instead.
        scriptRunState = ScriptRunState::WaitStage;
        break;
    case ScriptCommand::ReturnToTitle:
        requestedScene = SceneTitle;
        break;
    case ScriptCommand::Wait:
        waitFrames = WaitCommandFrames;
        scriptRunState = ScriptRunState::WaitFrames;
        break;
    case ScriptCommand::FadeIn:
        FadeIn(arguments.Number(0), arguments.Number(1));
        // A style outside 0 to 4 adds no fade, so the transition slot stays empty and the next
        // PumpScript goes on at once.
        scriptRunState = ScriptRunState::WaitTransition;
        break;
    case ScriptCommand::FadeOut:
        Narrator().ClearPicture();
        FadeOut(arguments.Number(0), arguments.Number(1));
        scriptRunState = ScriptRunState::WaitTransition;
        break;
    case ScriptCommand::PictureFade:
        // The speed is argument 2. The picture comes from the data pack, while the narrator is
        // given the script pack.
        ShowPicture(DataPackArchive(), text(0), arguments.Number(2));
        Narrator().Picture(text(0), services.packs[ScriptPack].get());
        scriptRunState = ScriptRunState::WaitTransition;
        break;
    case ScriptCommand::ShowBackground:
        ShowBackground(DataPackArchive(), text(0));
        Narrator().Picture(text(0), services.packs[ScriptPack].get());
        break;
    case ScriptCommand::RemoveBackground:
        RemoveBackground();
        Narrator().ClearPicture();
        break;
    case ScriptCommand::Message:
        if (messageText) messageText->Close();
        // Without a window there is no page to wait for, so the message is dropped and the script
        // continues.
        if (talkWindow) {
            talkWindow->SetMessage(text(0).c_str(), text(1).c_str());
            scriptRunState = ScriptRunState::WaitPage;
        }
        break;
    case ScriptCommand::OpenWindow:
        if (!talkWindow && services.objects) {
            SpawnParams params;
            params.left = WindowLeft;
            params.top = WindowTop;
            params.right = WindowRight;
            params.bottom = WindowBottom;
            // The window's centre: (32 + 608) / 2 = 320 and (304 + 432) / 2 = 368.
            params.x = (WindowLeft + WindowRight) / 2;
            params.y = (WindowTop + WindowBottom) / 2;
            services.objects->Add(new TalkWindow, &params);
        }
        break;
    case ScriptCommand::CloseWindow:
        if (talkWindow) talkWindow->Close();
        scriptRunState = ScriptRunState::WaitWindowClose;
        break;
    case ScriptCommand::ShowCutIn:
        if (!wellKnown.cutIn && services.objects) {
            // Named strings keep the two c_str pointers valid until Add has returned.
            const std::string picture = text(0), glow = text(1);
            SpawnParams params;
            params.x = 320;
            params.y = 240;
            params.source = picture.c_str();
            params.name = glow.c_str();
            wellKnown.cutIn = services.objects->Add(new CutIn, &params);
        }
        break;
    case ScriptCommand::DismissCutIn:
        // The cast gives null for an empty slot or another type, and the script then goes on
        // without waiting.
        if (auto* cutIn = dynamic_cast<CutIn*>(wellKnown.cutIn)) {
            cutIn->Dismiss();
            // Frees the slot at once, since ShowCutIn does nothing while it is taken; WaitCutIn
            // watches layer 5 instead.
            wellKnown.cutIn = nullptr;
            scriptRunState = ScriptRunState::WaitCutIn;
        }
        break;
    case ScriptCommand::PlayMusic:
        if (services.music && services.packs[MusicPack])
            PlayMusicTrack(*services.music, *services.packs[MusicPack], arguments.Number(0));
        break;
    case ScriptCommand::StopMusic:
        StopMusic();
        break;
    case ScriptCommand::PlaySound:
        PlaySharedSound(EffectGetBomb);
        break;
    }
    return 0;
}

} // namespace torivela
