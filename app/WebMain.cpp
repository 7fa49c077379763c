// Entry point of the browser build: the page has fetched the packs into /data
// and mounted the saved files (IndexedDB) at /save before it calls main with
// the flags its query asks for. The game then runs from the browser's
// animation-frame callbacks instead of a loop of its own.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/StartupConfig.h"
#include "app/StateDump.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/Scene.h"
#include "platform/web/WebWindow.h"
#include "sound/MusicStream.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

// Writes the in-memory save folder back to IndexedDB.
EM_JS(void, WebSyncSaves, (), {
    FS.syncfs(false, function(error) {
        if (error) console.warn('torivela: cannot store the saved files: ' + error);
    });
});

// Hands recorded session lines to the page, which keeps them beyond a crash.
EM_JS(void, WebSessionText, (const char* text, int length), {
    if (window.torivelaPage && window.torivelaPage.sessionText)
        window.torivelaPage.sessionText(UTF8ToString(text, length));
});

EM_JS(void, WebTitleShown, (), {
    if (window.torivelaPage) window.torivelaPage.titleShown();
});

namespace {

using namespace torivela;

// Safety bound on frames per callback; the pump itself allows at most the
// skipped draws and one drawn frame.
constexpr int MaxFramesPerCallback = 64;
constexpr const char* SaveDir = "/save";

// The session's input lines, passed to the page after every frame: the page
// keeps the last session in memory and offers it for download after a crash.
class PageSessionSink : public RecordSink {
public:
    void Append(std::string_view line) override {
        pending.append(line);
        pending += '\n';
    }
    void Send() {
        if (pending.empty()) return;
        WebSessionText(pending.data(), static_cast<int>(pending.size()));
        pending.clear();
    }

private:
    std::string pending;
};

PageSessionSink sessionSink;
std::unique_ptr<web::WebWindow> platform;
std::unique_ptr<GameApp> app;
int32_t savedHighScore = 0;
std::string stateText;
double refillMsTotal = 0;
double refillMsMax = 0;
bool titleShown = false;
bool lastFrameDrawn = false;

void RunPendingRefills() {
    if (!services.music) return;
    const auto start = std::chrono::steady_clock::now();
    services.music->RunPendingRefills();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    refillMsTotal += ms;
    refillMsMax = std::max(refillMsMax, ms);
}

void End() {
    app->OnExit();
    WebSyncSaves();
    platform->Stop();
    emscripten_cancel_main_loop();
}

void MainLoopPass() {
    for (int i = 0; i < MaxFramesPerCallback; ++i) {
        const int64_t drawnBefore = app->DrawnFrames();
        if (!app->StepFrame()) break;
        sessionSink.Send();
        lastFrameDrawn = app->DrawnFrames() != drawnBefore;
        if (!platform->PumpEvents()) {
            End();
            return;
        }
        RunPendingRefills();
        if (!titleShown && app->FrameScene() == SceneTitle && app->DrawnFrames() > 0) {
            titleShown = true;
            WebTitleShown();
        }
    }
    // Sound and gamepad also move on in passes that run no frame.
    if (!platform->PumpEvents()) {
        End();
        return;
    }
    RunPendingRefills();
    // A closed tab never reaches the exit: the best score is stored as it changes.
    if (HighScore != savedHighScore) {
        savedHighScore = HighScore;
        SaveHighScore();
        WebSyncSaves();
    }
}

} // namespace

extern "C" {

// The --dump-state JSON of the running game.
EMSCRIPTEN_KEEPALIVE const char* torivela_state_json() {
    stateText = app ? StateJson(*app) : std::string("null");
    return stateText.c_str();
}

// Measured figures: logic frames, drawn frames, milliseconds of update and
// draw in all, the music refills' total and longest time, and whether the
// last frame run was drawn.
EMSCRIPTEN_KEEPALIVE double torivela_figure(int which) {
    if (!app) return 0;
    switch (which) {
    case 0:
        return static_cast<double>(app->LogicFrames());
    case 1:
        return static_cast<double>(app->DrawnFrames());
    case 2:
        return app->FrameWorkMsTotal();
    case 3:
        return refillMsTotal;
    case 4:
        return refillMsMax;
    case 5:
        return lastFrameDrawn ? 1 : 0;
    default:
        return 0;
    }
}

// Stops or restarts the frame callbacks (tests read a still canvas); the
// input recording is written out when stopping.
EMSCRIPTEN_KEEPALIVE void torivela_pause(int paused) {
    if (!app) return;
    if (paused) {
        emscripten_pause_main_loop();
        app->Latch().FlushRecording();
    } else {
        emscripten_resume_main_loop();
    }
}

} // extern "C"

int main(int argc, char** argv) {
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "torivela: " << parsed.error << '\n';
        return 2;
    }
    if (chdir(SaveDir) != 0) std::cerr << "torivela: no save folder; scores are not kept\n";

    MusicStream::RefillOnCaller(true);
    startupConfig = StartupConfig{};
    startupConfig.fullScreen = 0;
    WindowSettings settings;
    settings.fullScreen = false;

    // The seed fixed here so that the session's first line can name it.
    if (!parsed.options.seed) parsed.options.seed = static_cast<uint32_t>(std::time(nullptr));
    platform = std::make_unique<web::WebWindow>();
    app = std::make_unique<GameApp>(parsed.options, *platform);
    const std::string header = "# torivela session: --language " +
                               parsed.options.language.value_or("en") + " --seed " +
                               std::to_string(*parsed.options.seed);
    sessionSink.Append(header);
    app->Latch().SetSessionRecorder(&sessionSink);
    if (!parsed.options.recordPath.empty()) {
        if (auto error = app->Latch().StartRecording(parsed.options.recordPath)) {
            std::cerr << "torivela: " << *error << '\n';
            return 1;
        }
    }
    if (!app->Create(*platform, settings)) {
        std::cerr << "torivela: cannot start\n";
        return 1;
    }
    savedHighScore = HighScore;
    // 0 frames per second: the browser's animation frames drive the loop.
    emscripten_set_main_loop(MainLoopPass, 0, 0);
    return 0;
}
