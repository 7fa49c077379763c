// The application: the main window whose idle handler is the frame pump. It
// seeds the game, loads the high score, switches scenes at the end of frames
// and shuts everything down in a fixed order.
#pragma once

#include "app/ControllerBotDriver.h"
#include "app/FramePump.h"
#include "app/InputLatch.h"
#include "app/MainWindow.h"
#include "app/Options.h"
#include "app/UserFiles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace torivela {

class AutoplayBot;
class Scene;

class GameApp : public MainWindow {
public:
    GameApp(const Options& options, PlatformWindow& platform);
    ~GameApp() override;

    void OnCreate() override;
    void OnIdle() override;
    void OnExit() override;
    // For a host that calls back instead of letting the loop wait (a browser's
    // animation frames): runs the next frame if it is due, else returns false.
    bool StepFrame();
    // Total time spent in frames' update and draw, for measurements.
    double FrameWorkMsTotal() const { return frameWorkMsTotal; }

    void SceneFrame(Scene* scene);
    void PresentFrame();
    void SwitchScene(int32_t n);

    const Options& GetOptions() const { return options; }
    // Where the packs were found (empty: not found) and where the score and
    // screenshots go. Without a call: the packs, the score and the
    // screenshots in --data-dir or the working directory.
    void SetFiles(const std::array<std::string, 3>& packs, const WritePlaces& places);
    const std::array<std::string, 3>& PackPaths() const { return packPaths; }
    UserFiles& Files() { return files; }
    PlatformWindow& GetPlatform() { return platform; }
    InputLatch& Latch() { return latch; }
    Scene* CurrentSceneObject() { return scene.get(); }

    int64_t LogicFrames() const { return logicFrames; }
    int64_t DrawnFrames() const { return drawnFrames; }
    uint32_t Seed() const { return seed; }
    // The scene that ran the last logic frame (the state dump's scene: the
    // quit that ends a run switches to scene 5 afterwards).
    int32_t FrameScene() const { return frameScene; }

    // A crash report the title tells of (a line drawn over it).
    void SetCrashNotice(std::string path) { crashNotice = std::move(path); }

    // Called once per frame after the input is latched (the autoplay bot).
    std::function<void()> beforeFrame;

    static GameApp* Current();

private:
    // --debug: F3 shows frame counts, frame work time, objects per layer.
    void QueueDebugOverlay();
    void RunFrame(bool drawn);

    Options options;
    std::array<std::string, 3> packPaths;
    UserFiles files{WritePlaces{"Score.dat", "."}};
    std::unique_ptr<AutoplayBot> bot;
    ControllerBotDriver controllerBot;
    PlatformWindow& platform;
    InputLatch latch;
    FramePump pump;
    std::unique_ptr<Scene> scene;
    int64_t logicFrames = 0;
    int64_t drawnFrames = 0;
    uint32_t seed = 0;
    int32_t frameScene = 0;
    std::string finalState; // the state dump, taken when the quit is switched to
    bool showOverlay = false;
    std::string crashNotice;
    double lastFrameWorkMs = 0;
    double frameWorkMsTotal = 0;
};

} // namespace torivela
