// Start-up of every service.
#include "app/BootScene.h"

#include "anim/AnimCache.h"
#include "app/GameApp.h"
#include "app/GameServices.h"
#include "app/GradientTable.h"
#include "app/StartupConfig.h"
#include "display/Display.h"
#include "game/MathTables.h"
#include "game/ObjectManager.h"
#include "input/InputSystem.h"
#include "resource/OverlaidPack.h"
#include "script/ScriptCommands.h"
#include "sound/MusicStream.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"
#include "text/FontCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace torivela {

namespace {

// A name's position is its index in services.packs, so a reordering here must keep step with the
// constants that index that array, such as DataPack.
constexpr const char* PackNames[3] = {"Data.tpf", "Script.tpf", "Bgm.tpf"};

// An empty data folder leaves the bare name, which is then looked up relative to the working
// directory; with the folder /opt/tv the result is /opt/tv/Data.tpf.
std::string PackPath(const Options& options, const char* name) {
    return options.dataDir.empty() ? std::string(name)
                                   : (std::filesystem::path(options.dataDir) / name).string();
}

// The game itself is silent about missing packs; one line on stderr tells a
// new user why the screen stays black.
void ReportMissingPack(const std::string& path) {
    // The error_code form keeps a failed lookup from throwing; the message then shows the path as
    // it was given.
    std::error_code ec;
    auto where = std::filesystem::absolute(path, ec);
    std::fprintf(stderr,
                 "torivela: %s not found (looked for a file or folder at %s); "
                 "build the content with `tvtool content build` or pass --data-dir\n",
                 std::filesystem::path(path).filename().c_str(), ec ? path.c_str() : where.c_str());
}

[[noreturn]] void FatalStartupError(GameApp& app, const char* text) {
    app.GetPlatform().ShowMessageBox("TORIVELA", text);
    // At once, releasing nothing: services already started refer to the
    // platform, which static destruction would outlive.
    std::fflush(nullptr);
    // _Exit runs no atexit handlers or static destructors and need not flush stdio, so buffered
    // output relies on the flush before it.
    std::_Exit(-1);
}

} // namespace

BootScene::BootScene(GameApp& app) {
    const Options& options = app.GetOptions();
    for (int i = 0; i < 3; ++i) {
        std::string path = PackPath(options, PackNames[i]);
        // The object is made even for an absent pack: that is only reported and start-up goes on,
        // unlike a sound or display failure.
        services.packs[i] =
            std::make_unique<OverlaidPack>(path, OverlayPackPath(path, options.language));
        if (!services.packs[i]->IsOpen()) ReportMissingPack(path);
    }

    services.soundDevice = std::make_unique<SoundSystem>();
    if (!services.soundDevice->Init(app.GetPlatform().Audio(options.mute))) {
        // The device's own reason goes to stderr first, since the message box carries only a
        // general text.
        std::fprintf(stderr, "torivela: no sound device: %s (--mute runs without one)\n",
                     services.soundDevice->Failure().c_str());
        FatalStartupError(app, "DirectSoundの初期化に失敗しました");
    }

    services.display = std::make_unique<Display>();
    if (!services.display->Start(app.GetPlatform().Video(), startupConfig.fullScreen != 0, 640, 480,
                                 16, true)) {
        FatalStartupError(app, "DirectDrawの初期化に失敗しました");
    }

    RepeatTable repeat = GameRepeatTable();
    KeyMap keys = GameKeyMap();
    services.input = std::make_unique<InputSystem>(&app.Latch().State(), app.Latch().FrameClock(),
                                                   &repeat, &keys);

    // The effects are read from the data pack, so the packs must be set up before this loop.
    for (int i = 0; i < 5; ++i)
        services.effects[i] =
            std::make_unique<SoundEffect>(*services.packs[DataPack], EffectNames[i]);
    services.music = std::make_unique<MusicStream>();

    services.animCache = std::make_unique<AnimCache>();
    services.fontCache = std::make_unique<FontCache>();
    services.objects = std::make_unique<ObjectManager>();
    services.script = std::make_unique<StoryScriptEngine>();
    Maths();
    gradientTable = BuildGradientTable();
    // Set last, once the services above exist; the constructor runs no title code itself and only
    // leaves the request.
    requestedScene = SceneTitle;
}

} // namespace torivela
