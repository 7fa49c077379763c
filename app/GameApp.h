// The application: the main window whose idle handler is the frame pump. It
// seeds the game, loads the high score, switches scenes at the end of frames
// and shuts everything down in a fixed order.
#pragma once

#include "app/ControllerBotDriver.h"
#include "app/FramePump.h"
#include "app/HoldFreeBotDriver.h"
#include "app/InputLatch.h"
#include "app/MainWindow.h"
#include "app/Options.h"
#include "app/UserFiles.h"
#include "dialogue/HistoryView.h"
#include "dialogue/OptionsPanel.h"
#include "framework/Settings.h"
#include "sound/SoundEffect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace torivela {

class AutoplayBot;
class PanelTour;
class Scene;

// Why the game is paused: while any reason holds, no logic frame runs (the
// frames are drawn, the music plays on, the effects are held).
enum PauseReason : uint32_t {
    PauseOptions = 1u << 0,  // the options panel is open
    PauseHistory = 1u << 1,  // the dialogue history is open
    PauseInactive = 1u << 2, // the window lost the focus and the player asked to pause then
};
// The reasons that do not follow from the frame's input, so a recording keeps them.
inline constexpr uint32_t PauseReasonsRecorded = PauseInactive;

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
    // Total time spent in frames' update and draw, for measurements; handing
    // the drawn back buffer to the output (a window, a canvas) is not in it but
    // in PresentMsTotal.
    double FrameWorkMsTotal() const { return frameWorkMsTotal; }
    double PresentMsTotal() const { return presentMsTotal; }

    void SceneFrame(Scene* scene);
    void PresentFrame();
    // Hands the back buffer to the output, timed apart from the frame's work.
    void PresentTimed();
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

    // The settings in effect (from the file and the flags) and the one place
    // that keeps a change: called with the settings before and after.
    void SetSettings(const Settings& settings);
    const Settings& CurrentSettings() const { return settings; }
    std::function<void(const Settings& before, const Settings& after)> keepSettings;
    // Fetches a language's overlay packs that are not at hand (the web page
    // downloads them); true when a fetch started. The host calls
    // ChooseLanguage once they are in. Without a hook a missing language is
    // refused at once.
    std::function<bool(const std::string& language)> fetchLanguage;
    // Switches to a language as the panel's row does (the web page, once a
    // fetch it was asked for is over).
    void ChooseLanguage(const std::string& language);
    // Whether Script.<language>.tpf opens beside the script pack ("en" needs none).
    static bool OverlaysPresent(const std::array<std::string, 3>& packs,
                                const std::string& language);
    // Alt+Enter switched the screen.
    void ScreenSwitched(bool fullScreen) { settings.fullScreen = fullScreen; }

    uint32_t PauseReasons() const { return pauseReasons; }
    void SetPaused(PauseReason reason, bool on);
    bool Paused() const { return pauseReasons != 0; }
    int64_t PausedFrames() const { return pausedFrames; }
    const OptionsPanel& Panel() const { return panel; }
    const HistoryView& History() const { return history; }
    // The language the game shows (a switch during a stage waits for the next start).
    const std::string& ShownLanguage() const { return shownLanguage; }

    static GameApp* Current();

private:
    // --debug: F3 shows frame counts, frame work time, objects per layer.
    void QueueDebugOverlay();
    void RunFrame(bool drawn);
    // The options panel's and the history's part of a frame; true when one
    // of them had the frame's input.
    bool PanelFrame();
    void ApplySettings(const Settings& before);
    void SwitchLanguage(std::string language); // a copy: it resets settings.language
    void ReopenOverlays(const std::string& language);

    Options options;
    std::array<std::string, 3> packPaths;
    UserFiles files{WritePlaces{"Score.dat", "."}};
    std::unique_ptr<AutoplayBot> bot;
    std::unique_ptr<PanelTour> panelTour; // --autoplay-options
    MouseReading botMouse;                // the bot's mouse as it left it
    ControllerBotDriver controllerBot;
    HoldFreeBotDriver holdFreeBot; // the bot under toggle walk/run, one-key throws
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
    double lastPresentMs = 0;
    double presentMsTotal = 0;
    Settings settings;
    OptionsPanel panel;
    HistoryView history;
    SoundEffect panelSound; // the panel's own sound, heard while the game is held
    uint32_t pauseReasons = 0;
    int64_t pausedFrames = 0;
    std::string shownLanguage = "en";
    std::string pendingLanguage;     // applied at the next scene switch
    bool systemCursorHidden = false; // while the game draws a larger pointer
};

} // namespace torivela
