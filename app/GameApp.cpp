// The frame pump, the scene switch, start-up and shutdown.
#include "app/GameApp.h"

#include "app/AutoplayBot.h"
#include "app/PanelTour.h"

#include "app/CrashNote.h"
#include "app/PointerSprite.h"
#include "app/Screenshot.h"
#include "app/StartupConfig.h"
#include "app/StateDump.h"
#include "app/StopSignal.h"
#include "battle/BattleState.h"
#include "core/Random.h"
#include "display/Display.h"
#include "framework/DialogueHistory.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/ReadAloud.h"
#include "framework/Scene.h"
#include "game/BootScene.h"
#include "game/StageScene.h"
#include "game/TitleScene.h"
#include "input/ScanCodes.h"
#include "resource/OverlaidPack.h"
#include "sound/Mixer.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"
#include "text/DebugText.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace torivela {

// Runs the game frame by frame. RunFrame has SceneFrame latch and record the input, offers it
// first to the options panel or the story's history, and updates the scene unless a pause reason
// holds; it then draws if the pump decided so. A scene change is only a number left in
// requestedScene, acted on at the end of RunFrame, so a scene is not destroyed while its own
// Update or Draw is running. SetFiles and SetSettings belong before OnCreate, which reads the
// paths and builds the boot scene. OnExit takes the state dump while scene and services still
// exist, then releases them.
StartupConfig startupConfig;

namespace {
// Set by the constructor and cleared by the destructor; null while no app exists.
GameApp* currentApp = nullptr;

// The boot scene's view of the program: the packs where they were found, the
// devices and volumes as the settings and options ask for them.
BootSetup BootSetupFor(GameApp& app) {
    const Options& options = app.GetOptions();
    BootSetup setup{app.GetPlatform(),    app.PackPaths(),
                    options.mute,         startupConfig.fullScreen != 0,
                    &app.Latch().State(), app.Latch().FrameClock()};
    setup.musicVolume = options.musicVolume.value_or(100);
    setup.effectsVolume = options.effectsVolume.value_or(100);
    for (int i = 0; i < 3; ++i)
        setup.overlayPaths[i] = OverlayPackPath(setup.packPaths[i], app.ShownLanguage());
    return setup;
}
} // namespace

GameApp* GameApp::Current() {
    return currentApp;
}

// The pump copies its period and skip limit from startupConfig here, so changing that
// configuration after the app is built does not alter the pacing.
GameApp::GameApp(const Options& options, PlatformWindow& platform)
    : options(options), platform(platform), latch(platform.SystemClock()),
      pump(platform.SystemClock(), startupConfig.framePeriodMs, startupConfig.maxSkippedDraws) {
    currentApp = this;
    // Until the program hands over the settings file's view: the flags' one.
    Settings fromOptions;
    fromOptions.mute = options.mute;
    fromOptions.musicVolume = options.musicVolume.value_or(100);
    fromOptions.effectsVolume = options.effectsVolume.value_or(100);
    fromOptions.language = options.language.value_or("en");
    SetSettings(fromOptions);
    for (size_t i = 0; i < packPaths.size(); ++i) {
        packPaths[i] = options.dataDir.empty()
                           ? std::string(PackFileNames[i])
                           : (std::filesystem::path(options.dataDir) / PackFileNames[i]).string();
    }
}

// Call this before OnCreate, which loads the high score from these places and hands the pack paths
// to the boot scene.
void GameApp::SetFiles(const std::array<std::string, 3>& packs, const WritePlaces& places) {
    packPaths = packs;
    files = UserFiles(places);
}

GameApp::~GameApp() {
    panelSound.Unload();
    // Services still running (an app that never reached OnExit) refer to the
    // platform's devices, which may end with the app.
    services.Release();
    // If another app was built in the meantime, the pointer is already that one's and stays.
    if (currentApp == this) currentApp = nullptr;
}

void GameApp::OnCreate() {
    if (!options.headless) latch.SetLive(&platform.Input());
    seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
    // Seeded before the boot scene is built, so random numbers drawn from its construction onwards
    // follow from the seed.
    SeedRandom(seed);
    if (options.autoplay) {
        bot = std::make_unique<AutoplayBot>(latch.State(), options.menuItem, seed);
        if (options.autoplayOptions)
            panelTour = std::make_unique<PanelTour>(options.autoplayController);
        // The bot waits while the game is paused, as the game does, its hand
        // on the mouse where it was (the live mouse does not take over).
        beforeFrame = [this] {
            if (!Paused()) {
                if (options.autoplayController) controllerBot.RestoreBotMouse(latch.State());
                bot->Frame();
                if (HoldFreeBotDriver::Needed(settings)) holdFreeBot.Frame(latch.State(), settings);
                if (options.autoplayController) controllerBot.Frame(latch.State(), latch.Pointer());
                botMouse = latch.State().mouse;
                botMouse.wheel = 0;
            } else {
                // The wheel stays the live one's: it is turned once, never held.
                const int32_t wheel = latch.State().mouse.wheel;
                latch.State().mouse = botMouse;
                latch.State().mouse.wheel = wheel;
            }
            // Runs in paused frames too: an open panel is itself a pause, and the tour has to go
            // on working in it.
            if (panelTour)
                panelTour->Frame(latch.State(), currentScene == SceneStage, panel.IsOpen());
        };
    }
    // The replayed settings go through SetSettings so that language, button swap, pointer speed
    // and bindings are in force before the first frame is latched.
    if (latch.Replaying()) {
        Settings replayed = settings;
        latch.ApplyReplaySettings(replayed);
        SetSettings(replayed);
    }
    LoadHighScore(files.Places().scoreFile);
    scene.reset();
    // Restarts the pacing here. Otherwise the time since the pump was built would count as
    // lateness, and the first frame could be run without drawing.
    pump.SetLastDrawTime(platform.SystemClock().Milliseconds());
    // Both numbers are made equal, since RunFrame switches whenever they differ. They are set
    // before the boot scene is built so that a request made during its construction is not
    // overwritten.
    requestedScene = SceneBoot;
    currentScene = SceneBoot;
    SwitchScene(SceneBoot);
}

void GameApp::SceneFrame(Scene* current) {
    latch.LatchFrame();
    if (beforeFrame) beforeFrame();
    // On the title the d-pad steps the pointer between the menu items.
    std::vector<PointerSpot> spots;
    if (const auto* title = currentScene == SceneTitle && !panel.IsOpen()
                                ? dynamic_cast<TitleScene*>(current)
                                : nullptr) {
        for (int32_t i = 0; i < TitleScene::ItemCount; ++i)
            spots.push_back(title->ItemCentre(i));
    }
    // Handed over every frame, also when empty, so spots from the title do not linger in a stage
    // or behind the open panel.
    latch.SetPointerSpots(std::move(spots));
    latch.SetKeyboardPointer(settings.keyboardPointer && !panel.IsOpen() && !history.IsOpen());
    // A pause the input does not show (the window's focus) is recorded with it.
    if (!latch.Replaying())
        latch.SetOutsidePause(settings.pauseInactive && !platform.Active() ? uint32_t{PauseInactive}
                                                                           : 0u);
    latch.RecordFrame();
    // The reason is read back from the latch rather than from the window, so a live run and a
    // replay take the same path from here on.
    SetPaused(PauseInactive, (latch.OutsidePause() & PauseInactive) != 0);
    inputSnapshot.Take(services.input.get());
    // Comes before the pause test: the frame that opens the panel already holds the scene, and the
    // frame that closes it already updates the scene, unless another reason still holds.
    const bool panelHadInput = PanelFrame();
    if (!Paused()) {
        frameScene = currentScene;
        if (current) current->Update();
        ++logicFrames;
    } else {
        // Paused frames are counted apart because --frames covers both kinds: 1000 logic frames
        // and 234 paused ones make 1234.
        ++pausedFrames;
    }
    // Outside the pause test, so it works in paused frames too. This frame's draw is still to
    // come, so the capture takes what the display already holds.
    if (inputSnapshot.keys[scan::F12] && services.display) files.TakeScreenshot(*services.display);
    // Escape closes the panel; anywhere else it quits.
    if (inputSnapshot.keys[scan::Escape] && !panelHadInput) requestedScene = SceneQuit;
    // Noted once the update has ended. A crash inside Update therefore reports the frame before
    // it, the last one that was completed.
    NoteCrashFrame(logicFrames, logicFrames + pausedFrames, battle.score, frameScene);
}

// The opening keys are looked at only when both views are closed, so panel and history are not
// open together. The frame that opens or closes a view counts as having had its input.
bool GameApp::PanelFrame() {
    if (history.IsOpen()) {
        history.Update(StoryHistory());
        if (!history.IsOpen()) SetPaused(PauseHistory, false);
        return true;
    }
    if (!panel.IsOpen()) {
        const bool gear = currentScene == SceneTitle && OptionsPanel::GearClicked();
        if (OptionsPanel::OpenPressed() || gear) {
            panel.Open();
            SetPaused(PauseOptions, true);
            return true;
        }
        // The story's history, once there is a story.
        if (currentScene == SceneStage && HistoryView::OpenPressed()) {
            history.Open(StoryHistory());
            SetPaused(PauseHistory, true);
            return true;
        }
        return false;
    }
    panel.Update(settings, [this](const Settings& before) { ApplySettings(before); });
    if (!panel.IsOpen()) SetPaused(PauseOptions, false);
    return true;
}

// Reasons are bits, and the mixer is told only when the whole changes between none and some.
// Opening the panel (1), losing the focus (5), closing the panel (4) and regaining the focus (0)
// holds the effects once, at 1, and frees them once, at 0. SceneFrame relies on this, as it calls
// here every frame.
void GameApp::SetPaused(PauseReason reason, bool on) {
    const bool was = Paused();
    pauseReasons = on ? (pauseReasons | reason) : (pauseReasons & ~uint32_t{reason});
    if (was != Paused()) {
        if (Mixer* mixer = PublishedMixer()) mixer->SetEffectsHeld(Paused());
    }
}

// Takes over a whole set without comparing: it does not reopen overlays, call the window or mixer,
// or keep the change. A change during play goes through ApplySettings instead.
void GameApp::SetSettings(const Settings& wanted) {
    settings = wanted;
    LiveSettings() = settings;
    shownLanguage = settings.language;
    StoryHistory().SetLanguage(shownLanguage);
    Narrator().SetLanguage(shownLanguage);
    latch.SetSwapMouseButtons(settings.swapMouseButtons);
    latch.SetPointerSpeed(settings.pointerSpeed);
    latch.SetBindings(settings);
}

void GameApp::ApplySettings(const Settings& before) {
    // First, because SwitchLanguage may refuse and put settings.language back; the copies made
    // below and keepSettings then see the language that was accepted.
    if (settings.language != before.language) SwitchLanguage(settings.language);
    if (Mixer* mixer = PublishedMixer()) {
        mixer->SetGroupVolume(MixGroup::Music, settings.musicVolume);
        mixer->SetGroupVolume(MixGroup::Effects, settings.effectsVolume);
    }
    // The new loudness is heard at once, although the game's effects are held.
    if (settings.effectsVolume != before.effectsVolume && services.packs[DataPack]) {
        // Loaded on first use, since the data pack is not open until the boot has provided it.
        if (!panelSound.IsLoaded()) {
            panelSound.SetGroup(MixGroup::Interface);
            panelSound.Load(*services.packs[DataPack], EffectNames[EffectCursor]);
        }
        panelSound.Play();
    }
    if (settings.fullScreen != before.fullScreen) platform.SetFullScreen(settings.fullScreen);
    if (settings.integerScale != before.integerScale)
        platform.SetIntegerScale(settings.integerScale);
    LiveSettings() = settings;
    latch.SetSwapMouseButtons(settings.swapMouseButtons);
    latch.SetPointerSpeed(settings.pointerSpeed);
    latch.SetBindings(settings);
    // A replay changes the settings only for its own run.
    if (keepSettings && !latch.Replaying()) keepSettings(before, settings);
}

void GameApp::SwitchLanguage(std::string language) {
    if (!OverlaysPresent(packPaths, language)) {
        // The setting must go back even when a fetch starts. The host later calls ChooseLanguage
        // with the same language, which returns at once if settings.language already equals it.
        settings.language = shownLanguage;
        const bool fetching = fetchLanguage && fetchLanguage(language);
        panel.SetNote(fetching ? PanelWord::Fetching : PanelWord::Missing);
        return;
    }
    if (currentScene == SceneStage) {
        // The story on screen keeps its language to its end; the next start
        // (or the title) reads the new one.
        pendingLanguage = language;
        // Choosing the shown language again replaces the pending one and removes the note, so
        // going from "en" to another language and back within a stage ends in "en".
        panel.SetNote(language == shownLanguage ? std::nullopt
                                                : std::optional(PanelWord::NextStart));
        return;
    }
    pendingLanguage.clear();
    panel.SetNote(std::nullopt);
    ReopenOverlays(language);
    if (currentScene == SceneTitle && scene)
        static_cast<TitleScene*>(scene.get())->ReloadPictures();
}

void GameApp::ChooseLanguage(const std::string& language) {
    if (language == settings.language) return;
    const Settings before = settings;
    settings.language = language;
    ApplySettings(before);
}

bool GameApp::OverlaysPresent(const std::array<std::string, 3>& packs,
                              const std::string& language) {
    // Only the script pack's overlay is tried; the overlays of the other two packs do not affect
    // the answer.
    return language == "en" || PackArchive(OverlayPackPath(packs[ScriptPack], language)).IsOpen();
}

void GameApp::ReopenOverlays(const std::string& language) {
    shownLanguage = language;
    StoryHistory().SetLanguage(language);
    Narrator().SetLanguage(language);
    for (size_t i = 0; i < packPaths.size(); ++i) {
        // The cast gives null for a pack that is not open or has no overlay support, and such a
        // pack is skipped.
        if (auto* pack = dynamic_cast<OverlaidPack*>(services.packs[i].get()))
            pack->SetOverlay(OverlayPackPath(packPaths[i], language));
    }
}

void GameApp::QueueDebugOverlay() {
    if (inputSnapshot.keys[scan::F3]) showOverlay = !showOverlay;
    if (!showOverlay) return;
    DebugText& text = Debug();
    text.Printf("frame %lld  drawn %lld  logic-only %lld", static_cast<long long>(logicFrames),
                static_cast<long long>(drawnFrames),
                static_cast<long long>(logicFrames - drawnFrames));
    // These are the times of earlier frames, because this text is queued before the current frame
    // has been measured or presented.
    text.Printf("work %.2f ms per frame, present %.2f ms", lastFrameWorkMs, lastPresentMs);
    if (services.objects) {
        char counts[64];
        int n = 0;
        for (int layer = 0; layer < LayerCount; ++layer) {
            n += std::snprintf(counts + n, sizeof counts - n, "%s%d", layer ? " " : "",
                               services.objects->LayerCount(layer));
        }
        text.Printf("objects %s", counts);
    }
    text.Printf("scene %d", currentScene);
}

void GameApp::PresentTimed() {
    const auto start = std::chrono::steady_clock::now();
    services.display->Present(true);
    lastPresentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    presentMsTotal += lastPresentMs;
}

void GameApp::PresentFrame() {
    // A pointer larger than the system's is drawn by the game, which then
    // hides the system's.
    const bool large = settings.pointerSize > 1;
    // The window is told only when the wish changes, not at every presented frame.
    if (large != systemCursorHidden) {
        platform.ShowSystemCursor(!large);
        systemCursorHidden = large;
    }
    // Flushed before the pointer is drawn, so the pointer lies over the debug text.
    Debug().Flush(services.display.get(), 0, 0);
    if (!services.display) return;
    // The pointer is shown, not kept: the back buffer gets its pixels back once
    // the output has its copy, so no capture of a later frame holds it.
    const bool controller = latch.Pointer().ControllerOwns();
    if (!controller && !large) {
        PresentTimed();
        return;
    }
    const PointerBackdrop under =
        controller ? DrawPointerSprite(*services.display, latch.Pointer().X(), latch.Pointer().Y(),
                                       settings.pointerSize)
                   : DrawPointerSprite(*services.display, inputSnapshot.mouseX,
                                       inputSnapshot.mouseY, settings.pointerSize);
    PresentTimed();
    under.Restore(*services.display);
}

void GameApp::OnIdle() {
    RunFrame(pump.NextFrameIsDrawn());
}

bool GameApp::StepFrame() {
    const FramePump::Decision decision = pump.Poll();
    if (decision == FramePump::Decision::Wait) return false;
    RunFrame(decision == FramePump::Decision::Draw);
    return true;
}

void GameApp::RunFrame(bool drawn) {
    Debug().Clear();
    auto workStart = std::chrono::steady_clock::now();
    const double presentBefore = presentMsTotal;
    SceneFrame(scene.get());
    Narrator().Frame();
    if (options.debug) QueueDebugOverlay();
    // Tests frameScene, the scene that last ran a logic frame, so the notice outlasts the switch
    // to the stage until the stage has really run.
    if (frameScene == SceneStage) crashNotice.clear(); // told until the first battle
    if (!crashNotice.empty() && frameScene == SceneTitle) {
        Debug().Printf("The last session crashed. Its report:");
        Debug().Printf("%s", crashNotice.c_str());
    }
    if (drawn) {
        if (scene) scene->Draw();
        if (currentScene == SceneTitle && !panel.IsOpen()) OptionsPanel::DrawGear();
        panel.Draw(settings);
        history.Draw(StoryHistory());
        PresentFrame();
        // Tells the pump how far the next due time lies from the last draw. With a 16 ms period
        // and a draw at 1000, the next frame is due at 1016; if that one runs without drawing, the
        // count becomes 2 and the following frame is due at 1032.
        pump.FrameDrawn();
        // Paused frames are left out, as they are from logicFrames, so that the overlay's
        // logic-only count, the difference of the two, stays right.
        if (!Paused()) ++drawnFrames;
    } else {
        pump.LogicFrameRun();
    }
    // Presenting is taken out of the frame's time: 12 ms in all with 9 ms spent in PresentTimed
    // leaves 3 ms of work.
    lastFrameWorkMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
            .count() -
        (presentMsTotal - presentBefore);
    frameWorkMsTotal += lastFrameWorkMs;
    // Checked after the frame is complete, so --frames 600 runs all 600. This and the stop request
    // come last and override a scene the frame itself asked for.
    if (options.frames && logicFrames + pausedFrames >= *options.frames) requestedScene = SceneQuit;
    if (StopRequested()) requestedScene = SceneQuit;
    if (requestedScene != currentScene) SwitchScene(requestedScene);
}

void GameApp::SwitchScene(int32_t n) {
    // The dump shows the game as the last frame left it, before the quit
    // takes the scene down.
    if (n == SceneQuit && !options.dumpStatePath.empty()) finalState = StateJson(*this);
    // The old scene is gone before the next one is built, so two scenes never exist side by side,
    // and a pending language is applied while none is reading the packs.
    scene.reset();
    if (!pendingLanguage.empty() && services.packs[DataPack]) {
        ReopenOverlays(pendingLanguage);
        pendingLanguage.clear();
    }
    switch (n) {
    case SceneBoot:
        scene = std::make_unique<BootScene>(BootSetupFor(*this));
        break;
    case SceneTitle:
        scene = std::make_unique<TitleScene>();
        break;
    case SceneStage:
        scene = std::make_unique<StageScene>();
        break;
    // No scene is built here, so scene stays null; SceneFrame and RunFrame test for that.
    case SceneQuit:
        Destroy();
        break;
    default:
        break;
    }
    currentScene = n;
}

void GameApp::OnExit() {
    panelSound.Unload();
    // Only for a run that ends without switching to the quit scene. After such a switch the dump
    // is already taken, and the scene it describes no longer exists.
    if (!options.dumpStatePath.empty() && finalState.empty()) finalState = StateJson(*this);
    scene.reset();
    if (!options.dumpStatePath.empty() && !WriteStateDump(finalState, options.dumpStatePath)) {
        std::fprintf(stderr, "torivela: cannot write %s\n", options.dumpStatePath.c_str());
    }
    services.Release();
    files.SaveScore();
}

} // namespace torivela
