// Entry point of the browser build: the page has fetched the packs into /data
// and mounted the saved files (IndexedDB) at /save before it calls main with
// the flags its query asks for. The game then runs from the browser's
// animation-frame callbacks instead of a loop of its own. When the game ends
// (QUIT, Escape) the page shows a cover whose "Play again" starts it anew in
// the same page; a hidden page holds the game still.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/SettingsFile.h"
#include "app/StartupConfig.h"
#include "app/StateDump.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/ReadAloud.h"
#include "framework/Scene.h"
#include "platform/web/BlitWarmUp.h"
#include "platform/web/WebLanguage.h"
#include "platform/web/WebSpeech.h"
#include "platform/web/WebWindow.h"
#include "script/ScriptRunState.h"
#include "sound/MusicStream.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

// Writes the in-memory save folder back to IndexedDB.
EM_JS(void, WebSyncSaves, (), {
    FS.syncfs(
        false, function(error) {
            if (error) console.warn('torivela: cannot store the saved files: ' + error);
        });
});

// The page keeps the language for the next visit's downloads.
EM_JS(void, WebLanguageChosen, (const char* language), {
    if (window.torivelaPage && window.torivelaPage.languageChosen)
        window.torivelaPage.languageChosen(UTF8ToString(language));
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
// The options panel's settings, kept in the save folder (IndexedDB).
constexpr const char* SettingsPath = "/save/torivela.ini";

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
Options startOptions; // what main was given, for "Play again"
bool running = false; // the main loop is set (not ended)

// Why the frame callbacks are held. A hidden page is the browser layer's own
// reason; the app's pause reasons (the options panel's) are separate, and a
// merge may route this one through them.
enum WebPauseReason : unsigned { PauseHiddenPage = 1u, PauseTestHook = 2u };
unsigned webPauseReasons = 0;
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
    running = false;
}

// Sets or clears one pause reason; the frame callbacks run only with none.
// Only the hidden page stops the clock: the test hook's still canvas keeps the
// old behaviour of a paused loop catching up.
void SetWebPause(WebPauseReason reason, bool on) {
    const unsigned before = webPauseReasons;
    webPauseReasons = on ? (before | reason) : (before & ~reason);
    if (reason == PauseHiddenPage && platform) platform->SetHidden(on);
    if (!running || (before != 0) == (webPauseReasons != 0)) return;
    if (webPauseReasons)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetWebPause(PauseHiddenPage, event->hidden != 0);
    return EM_FALSE;
}

// Fingers play the battle only while the player fights: not on the title, nor
// while a page of dialogue waits to be read.
bool TouchPlaysBattle() {
    return !app->Paused() && app->FrameScene() == SceneStage && battle.player != nullptr &&
           scriptRunState != ScriptRunState::WaitPage &&
           scriptRunState != ScriptRunState::WaitWindowClose;
}

void MainLoopPass() {
    platform->SetTouchBattle(TouchPlaysBattle());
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

// The --dump-state JSON of the running game, with the player's aim and speed
// (what touch input is seen to steer) added as "playerControl".
EMSCRIPTEN_KEEPALIVE const char* torivela_state_json() {
    stateText = app ? StateJson(*app) : std::string("null");
    const size_t end = stateText.rfind('}');
    if (app && battle.player && end != std::string::npos && end > 0) {
        const Character& p = *battle.player;
        stateText.insert(end - 1,
                         ",\n  \"playerControl\": {\"targetX\": " + std::to_string(p.targetX) +
                             ", \"targetY\": " + std::to_string(p.targetY) +
                             ", \"targetSpeed\": " + std::to_string(p.targetSpeed) +
                             ", \"speed\": " + std::to_string(p.speed) + "}");
    }
    return stateText.c_str();
}

// Measured figures: logic frames, drawn frames, milliseconds of update and
// draw in all, the music refills' total and longest time, whether the last
// frame run was drawn, and milliseconds of putting frames on the canvas in all.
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
    case 6:
        return app->PresentMsTotal();
    default:
        return 0;
    }
}

// Stops or restarts the frame callbacks (tests read a still canvas); the
// input recording is written out when stopping.
EMSCRIPTEN_KEEPALIVE void torivela_pause(int paused) {
    if (!app) return;
    SetWebPause(PauseTestHook, paused != 0);
    if (paused) app->Latch().FlushRecording();
}

// Whether the frame callbacks are held for a hidden page (the tests' view).
EMSCRIPTEN_KEEPALIVE int torivela_hidden_pause() {
    return (webPauseReasons & PauseHiddenPage) ? 1 : 0;
}

// The saved files were replaced (imported): the high score is read again.
EMSCRIPTEN_KEEPALIVE void torivela_reload_saves() {
    HighScore = 0;
    LoadHighScore();
    savedHighScore = HighScore;
}

} // extern "C"

namespace {

// Makes the window and the game and hands the loop to the browser; 0 when it
// runs, else main's exit status.
int StartGame() {
    MusicStream::RefillOnCaller(true);
    startupConfig = StartupConfig{};
    startupConfig.fullScreen = 0;
    WindowSettings settings;
    settings.fullScreen = false;

    // The settings the panel keeps, then the query's flags over them.
    Options options = startOptions;
    const Settings kept = ResolveSettings(options, SettingsPath);

    // The seed fixed here so that the session's first line can name it.
    if (!options.seed) options.seed = static_cast<uint32_t>(std::time(nullptr));

    app.reset();
    platform = std::make_unique<web::WebWindow>();
    app = std::make_unique<GameApp>(options, *platform);
    static web::WebSpeech speech; // read aloud through the browser
    Narrator().SetOutput(&speech);
    app->SetSettings(kept);
    // The session as the native game records it: a line naming the flags that
    // shape it, the settings line when one steers the logic, then the frames.
    sessionSink.Append("# torivela session: --language " + options.language.value_or("en") +
                       " --seed " + std::to_string(*options.seed));
    if (const std::string header = InputLatch::SettingsHeader(kept); !header.empty())
        sessionSink.Append(header);
    app->Latch().SetSessionRecorder(&sessionSink);
    app->keepSettings = [](const Settings& before, const Settings& after) {
        KeepChangedSettings(SettingsPath, before, after);
        if (after.language != before.language) WebLanguageChosen(after.language.c_str());
        WebSyncSaves();
    };
    // A language whose overlays the page has not fetched yet: the page fetches
    // them with its progress bar, and the game switches once they are in.
    app->fetchLanguage = [](const std::string& language) {
        web::FetchLanguage(language, [language](bool ready) {
            if (ready && app) app->ChooseLanguage(language);
        });
        return true;
    };
    if (!options.recordPath.empty()) {
        if (auto error = app->Latch().StartRecording(options.recordPath, kept)) {
            std::cerr << "torivela: " << *error << '\n';
            return 1;
        }
    }
    if (!app->Create(*platform, settings)) {
        std::cerr << "torivela: cannot start\n";
        return 1;
    }
    savedHighScore = HighScore;
    // Once per page: the blend routines compiled before the first frame.
    static bool blitWarm = false;
    if (!blitWarm) {
        web::WarmUpBlitRoutines();
        blitWarm = true;
    }
    titleShown = false;
    platform->SetHidden((webPauseReasons & PauseHiddenPage) != 0);
    // 0 frames per second: the browser's animation frames drive the loop.
    emscripten_set_main_loop(MainLoopPass, 0, 0);
    running = true;
    if (webPauseReasons) emscripten_pause_main_loop();
    return 0;
}

} // namespace

extern "C" {

// "Play again" after the game ended: a new game in the same page, with the
// flags it was first started with. 0 when it runs.
EMSCRIPTEN_KEEPALIVE int torivela_restart() {
    if (running) return 0;
    return StartGame();
}

} // extern "C"

int main(int argc, char** argv) {
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "torivela: " << parsed.error << '\n';
        return 2;
    }
    if (chdir(SaveDir) != 0) std::cerr << "torivela: no save folder; scores are not kept\n";
    startOptions = parsed.options;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden)
        webPauseReasons |= PauseHiddenPage;
    return StartGame();
}
