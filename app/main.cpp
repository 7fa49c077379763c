// Entry point of the game: parses the optional flags over the settings file,
// finds the packs, picks the platform backend by name and runs the
// application until its window is gone.
#include "app/CrashSafety.h"
#include "app/DataPaths.h"
#include "app/Environment.h"
#include "app/GameApp.h"
#include "app/HeapReuse.h"
#include "app/Options.h"
#include "app/SavesFile.h"
#include "app/SessionRecorder.h"
#include "app/SettingsFile.h"
#include "app/StartupConfig.h"
#include "app/StopSignal.h"
#include "framework/HighScore.h"
#include "platform/headless/HeadlessWindow.h"

#ifdef TORIVELA_HAVE_SDL
#include "framework/ReadAloud.h"
#include "platform/sdl/NativeSpeech.h"
#include "platform/sdl/SdlWindow.h"
#include "sound/SoundSystem.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifndef TORIVELA_VERSION
#error "the build defines TORIVELA_VERSION, TORIVELA_EXE_TO_DATA and TORIVELA_INSTALLED_DATA"
#endif

namespace {

using namespace torivela;

// Every backend this build has; the first is the default.
std::vector<WindowBackend> Backends() {
    std::vector<WindowBackend> backends;
#ifdef TORIVELA_HAVE_SDL
    backends.push_back({"sdl", [] { return std::make_unique<sdl::SdlWindow>(); }});
#endif
    backends.push_back({"headless", [] { return std::make_unique<HeadlessWindow>(); }});
    return backends;
}

} // namespace

int main(int argc, char** argv) {
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "torivela: " << parsed.error << '\n';
        return 2;
    }
    Options options = parsed.options;
    if (options.help) {
        std::cout << OptionsHelp();
        return 0;
    }
    if (options.version) {
        std::cout << "torivela " TORIVELA_VERSION "\n"
                     "The program is under the MIT licence; the free content and the packs\n"
                     "built from it are under CC BY 4.0 (see LICENSE and content/LICENSE).\n";
        return 0;
    }
    CatchStopSignals();
    KeepLargeBlocksForReuse();

    const FileLocations where = FileLocationsFromEnvironment(options.dataDir, TORIVELA_EXE_TO_DATA,
                                                             TORIVELA_INSTALLED_DATA);
    const std::string settingsPath =
        options.configPath.empty() ? DefaultSettingsPath(where) : options.configPath;
    if (!options.importSavesPath.empty() || !options.exportSavesPath.empty())
        return RunSavesCommand(
            options.importSavesPath, options.exportSavesPath,
            {WritePlacesFor(where, FindPacks(where).portable).scoreFile, settingsPath});
    const Settings settings = ResolveSettings(options, settingsPath);

    std::vector<WindowBackend> backends = Backends();
    const std::string wanted = options.headless ? "headless" : backends.front().name;
    std::unique_ptr<PlatformWindow> platform;
    for (auto& backend : backends) {
        if (backend.name == wanted) platform = backend.create();
    }

    // Without pictures or a script there is no game: say so where the player
    // looks rather than show a black screen. Missing music only silences it.
    const FoundPacks packs = FindPacks(where);
    for (size_t i = 0; i < 2; ++i) {
        if (packs.paths[i].empty()) {
            platform->ShowMessageBox("TORIVELA",
                                     MissingPackMessage(PackFileNames[i], packs.searched));
            return 1;
        }
    }

    startupConfig = StartupConfig{};
    startupConfig.fullScreen = settings.fullScreen ? 1 : 0;
    WindowSettings windowSettings;
    windowSettings.fullScreen = settings.fullScreen;
    windowSettings.scale = settings.scale;
    windowSettings.integerScale = settings.integerScale;
    // Pads SDL does not know can be mapped in a file beside the settings.
    if (!settingsPath.empty())
        windowSettings.controllerDatabase =
            (std::filesystem::path(settingsPath).parent_path() / "gamecontrollerdb.txt").string();
    ResolveSeed(options);
    SessionRecorder session;
#ifdef TORIVELA_HAVE_SDL
    // Read aloud's voice, opened only once something is to be said.
    NativeSpeech speech(&PublishedMixer, !options.headless);
    Narrator().SetOutput(&speech);
    struct Unset {
        ~Unset() { Narrator().SetOutput(nullptr); }
    } unsetVoice;
#endif
    GameApp app(options, *platform);
    app.SetSettings(settings);
    windowSettings.fullScreenChanged = [settingsPath, &app](bool fullScreen) {
        app.ScreenSwitched(fullScreen);
        if (auto failure = RememberSetting(settingsPath, "fullscreen", fullScreen ? "1" : "0")) {
            std::fprintf(stderr, "torivela: cannot keep the setting in %s (%s)\n",
                         settingsPath.c_str(), failure->c_str());
        }
    };
    // Every change in the options panel is kept at once, key by key.
    app.keepSettings = [settingsPath](const Settings& before, const Settings& after) {
        KeepChangedSettings(settingsPath, before, after);
    };
    app.SetFiles(packs.paths, WritePlacesFor(where, packs.portable));
    StartCrashSafety(TORIVELA_VERSION, app, session);
    SetHighScoreSaver([&app] { app.Files().SaveScore(); });
    if (!options.recordPath.empty()) {
        if (auto error = app.Latch().StartRecording(options.recordPath, settings)) {
            std::cerr << "torivela: " << *error << '\n';
            return 1;
        }
    }
    if (!options.replayPath.empty()) {
        if (auto error = app.Latch().StartReplay(options.replayPath)) {
            std::cerr << "torivela: " << *error << '\n';
            return 1;
        }
    }
    if (!app.Create(*platform, windowSettings)) {
        std::cerr << "torivela: cannot create the window\n";
        return 1;
    }
    app.RunMessageLoop();
    // bench/compare's figure of a frame, measured as the web build measures it.
    if (std::getenv("TORIVELA_FRAME_WORK"))
        std::fprintf(stderr, "torivela: frame work %.6f ms in %lld logic frames, present %.6f ms\n",
                     app.FrameWorkMsTotal(), static_cast<long long>(app.LogicFrames()),
                     app.PresentMsTotal());
    session.Close();
    SetHighScoreSaver(nullptr);
    platform->Stop();
    return 0;
}
