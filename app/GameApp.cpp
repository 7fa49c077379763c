// The frame pump, the scene switch, start-up and shutdown.
#include "app/GameApp.h"

#include "app/BootScene.h"
#include "app/GameServices.h"
#include "app/HighScore.h"
#include "app/InputSnapshot.h"
#include "app/Random.h"
#include "app/StartupConfig.h"
#include "app/StateDump.h"
#include "display/Display.h"
#include "game/Scene.h"
#include "game/TitleScene.h"
#include "input/ScanCodes.h"

#include <cstdio>
#include <ctime>

namespace torivela {

StartupConfig startupConfig;

namespace {
GameApp* currentApp = nullptr;
}

GameApp* GameApp::Current() {
    return currentApp;
}

GameApp::GameApp(const Options& options, PlatformWindow& platform)
    : options(options), platform(platform),
      latch(options.headless ? nullptr : &platform.Input(), platform.SystemClock()),
      pump(platform.SystemClock(), startupConfig.framePeriodMs, startupConfig.maxSkippedDraws) {
    currentApp = this;
}

GameApp::~GameApp() {
    if (currentApp == this) currentApp = nullptr;
}

void GameApp::OnCreate() {
    seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
    SeedRandom(seed);
    LoadHighScore();
    scene.reset();
    pump.SetLastDrawTime(platform.SystemClock().Milliseconds());
    requestedScene = SceneBoot;
    currentScene = SceneBoot;
    SwitchScene(SceneBoot);
}

void GameApp::SceneFrame(Scene* current) {
    latch.LatchFrame();
    if (beforeFrame) beforeFrame();
    latch.RecordFrame();
    inputSnapshot.Take(services.input.get());
    if (current) current->Update();
    // Screenshots come with the shell's screenshot writer.
    if (inputSnapshot.keys[scan::Escape]) requestedScene = SceneQuit;
    ++logicFrames;
}

void GameApp::PresentFrame() {
    if (services.display) services.display->Present(true);
}

void GameApp::OnIdle() {
    if (pump.NextFrameIsDrawn()) {
        SceneFrame(scene.get());
        if (scene) scene->Draw();
        PresentFrame();
        pump.FrameDrawn();
        ++drawnFrames;
    } else {
        SceneFrame(scene.get());
        pump.LogicFrameRun();
    }
    if (options.frames && logicFrames >= *options.frames) requestedScene = SceneQuit;
    if (requestedScene != currentScene) SwitchScene(requestedScene);
}

void GameApp::SwitchScene(int32_t n) {
    scene.reset();
    switch (n) {
    case SceneBoot:
        scene = std::make_unique<BootScene>(*this);
        break;
    case SceneTitle:
        scene = std::make_unique<TitleScene>();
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
    scene.reset();
    if (!options.dumpStatePath.empty() && !WriteStateDump(*this, options.dumpStatePath)) {
        std::fprintf(stderr, "torivela: cannot write %s\n", options.dumpStatePath.c_str());
    }
    services.Release();
    SaveHighScore();
}

} // namespace torivela
