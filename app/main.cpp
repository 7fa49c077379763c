// Entry point of the game: parses the optional flags, picks the platform
// backend by name and runs the application until its window is gone.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/StartupConfig.h"
#include "platform/headless/HeadlessWindow.h"

#ifdef TORIVELA_HAVE_SDL
#include "platform/sdl/SdlWindow.h"
#endif

#include <cstdio>
#include <iostream>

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
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << OptionsHelp();
        return 0;
    }
    if (options.version) {
        std::cout << "torivela 0.1.0\n";
        return 0;
    }

    std::vector<WindowBackend> backends = Backends();
    const std::string wanted = options.headless ? "headless" : backends.front().name;
    std::unique_ptr<PlatformWindow> platform;
    for (auto& backend : backends) {
        if (backend.name == wanted) platform = backend.create();
    }

    startupConfig = StartupConfig{};
    if (options.window) startupConfig.fullScreen = 0;
    WindowSettings settings;
    settings.fullScreen = startupConfig.fullScreen != 0;
    settings.scale = options.scale;
    settings.integerScale = options.integerScale;

    GameApp app(options, *platform);
    if (!options.recordPath.empty()) {
        if (auto error = app.Latch().StartRecording(options.recordPath)) {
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
    if (!app.Create(*platform, settings)) {
        std::cerr << "torivela: cannot create the window\n";
        return 1;
    }
    app.RunMessageLoop();
    platform->Stop();
    return 0;
}
