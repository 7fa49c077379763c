// The frame pump, the scene switch, start-up and shutdown.
#include "app/GameApp.h"

#include "app/AutoplayBot.h"
#include "app/PointerSprite.h"
#include "app/Screenshot.h"
#include "app/StartupConfig.h"
#include "app/StateDump.h"
#include "app/StopSignal.h"
#include "core/Random.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/Scene.h"
#include "game/BootScene.h"
#include "game/StageScene.h"
#include "game/TitleScene.h"
#include "input/ScanCodes.h"
#include "resource/OverlaidPack.h"
#include "text/DebugText.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace torivela {

StartupConfig startupConfig;

namespace {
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
        setup.overlayPaths[i] = OverlayPackPath(setup.packPaths[i], options.language.value_or("en"));
    return setup;
}
} // namespace

GameApp* GameApp::Current() {
    return currentApp;
}

GameApp::GameApp(const Options& options, PlatformWindow& platform)
    : options(options), platform(platform),
      latch(platform.SystemClock()),
      pump(platform.SystemClock(), startupConfig.framePeriodMs, startupConfig.maxSkippedDraws) {
    currentApp = this;
    for (size_t i = 0; i < packPaths.size(); ++i) {
        packPaths[i] = options.dataDir.empty()
                           ? std::string(PackFileNames[i])
                           : (std::filesystem::path(options.dataDir) / PackFileNames[i]).string();
    }
}

void GameApp::SetFiles(const std::array<std::string, 3>& packs, const WritePlaces& places) {
    packPaths = packs;
    files = UserFiles(places);
}

GameApp::~GameApp() {
    // Services still running (an app that never reached OnExit) refer to the
    // platform's devices, which may end with the app.
    services.Release();
    if (currentApp == this) currentApp = nullptr;
}

void GameApp::OnCreate() {
    if (!options.headless) latch.SetLive(&platform.Input());
    seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
    SeedRandom(seed);
    if (options.autoplay) {
        bot = std::make_unique<AutoplayBot>(latch.State(), options.menuItem, seed);
        beforeFrame = [this] { bot->Frame(); };
        if (options.autoplayController) {
            beforeFrame = [this] {
                controllerBot.RestoreBotMouse(latch.State());
                bot->Frame();
                controllerBot.Frame(latch.State(), latch.Pointer());
            };
        }
    }
    LoadHighScore(files.Places().scoreFile);
    scene.reset();
    pump.SetLastDrawTime(platform.SystemClock().Milliseconds());
    requestedScene = SceneBoot;
    currentScene = SceneBoot;
    SwitchScene(SceneBoot);
}

void GameApp::SceneFrame(Scene* current) {
    latch.LatchFrame();
    if (beforeFrame) beforeFrame();
    // On the title the d-pad steps the pointer between the menu items.
    std::vector<PointerSpot> spots;
    if (const auto* title =
            currentScene == SceneTitle ? dynamic_cast<TitleScene*>(current) : nullptr) {
        for (int32_t i = 0; i < TitleScene::ItemCount; ++i)
            spots.push_back(title->ItemCentre(i));
    }
    latch.SetPointerSpots(std::move(spots));
    latch.RecordFrame();
    inputSnapshot.Take(services.input.get());
    frameScene = currentScene;
    if (current) current->Update();
    if (inputSnapshot.keys[scan::F12] && services.display) files.TakeScreenshot(*services.display);
    if (inputSnapshot.keys[scan::Escape]) requestedScene = SceneQuit;
    ++logicFrames;
}

void GameApp::QueueDebugOverlay() {
    if (inputSnapshot.keys[scan::F3]) showOverlay = !showOverlay;
    if (!showOverlay) return;
    DebugText& text = Debug();
    text.Printf("frame %lld  drawn %lld  logic-only %lld", static_cast<long long>(logicFrames),
                static_cast<long long>(drawnFrames),
                static_cast<long long>(logicFrames - drawnFrames));
    text.Printf("work %.2f ms per frame", lastFrameWorkMs);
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

void GameApp::PresentFrame() {
    Debug().Flush(services.display.get(), 0, 0);
    if (!services.display) return;
    // The pointer is shown, not kept: the back buffer gets its pixels back once
    // the output has its copy, so no capture of a later frame holds it.
    if (!latch.Pointer().ControllerOwns()) {
        services.display->Present(true);
        return;
    }
    const PointerBackdrop under =
        DrawPointerSprite(*services.display, latch.Pointer().X(), latch.Pointer().Y());
    services.display->Present(true);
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
    SceneFrame(scene.get());
    if (options.debug) QueueDebugOverlay();
    if (drawn) {
        if (scene) scene->Draw();
        PresentFrame();
        pump.FrameDrawn();
        ++drawnFrames;
    } else {
        pump.LogicFrameRun();
    }
    lastFrameWorkMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
            .count();
    frameWorkMsTotal += lastFrameWorkMs;
    if (options.frames && logicFrames >= *options.frames) requestedScene = SceneQuit;
    if (StopRequested()) requestedScene = SceneQuit;
    if (requestedScene != currentScene) SwitchScene(requestedScene);
}

void GameApp::SwitchScene(int32_t n) {
    // The dump shows the game as the last frame left it, before the quit
    // takes the scene down.
    if (n == SceneQuit && !options.dumpStatePath.empty()) finalState = StateJson(*this);
    scene.reset();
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
    case SceneQuit:
        Destroy();
        break;
    default:
        break;
    }
    currentScene = n;
}

void GameApp::OnExit() {
    if (!options.dumpStatePath.empty() && finalState.empty()) finalState = StateJson(*this);
    scene.reset();
    if (!options.dumpStatePath.empty() && !WriteStateDump(finalState, options.dumpStatePath)) {
        std::fprintf(stderr, "torivela: cannot write %s\n", options.dumpStatePath.c_str());
    }
    services.Release();
    files.SaveScore();
}

} // namespace torivela
