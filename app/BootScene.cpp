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
#include "app/DataPaths.h"
#include "resource/PackArchive.h"
#include "script/ScriptCommands.h"
#include "sound/Mixer.h"
#include "sound/MusicStream.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"
#include "text/FontCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace torivela {

namespace {

// The program refuses to start without Data.tpf and Script.tpf; a pack that
// is missing all the same (no music, or a test's own set-up) is said in one
// line on stderr and stays in place, reading nothing.
void ReportMissingPack(const char* name, const std::string& path) {
    std::error_code ec;
    auto where = std::filesystem::absolute(path, ec);
    std::fprintf(stderr, "torivela: %s not found (looked for a file or folder at %s)\n", name,
                 path.empty() ? "none of the data folders"
                              : (ec ? path.c_str() : where.c_str()));
}

[[noreturn]] void FatalStartupError(GameApp& app, const char* text) {
    app.GetPlatform().ShowMessageBox("TORIVELA", text);
    // At once, releasing nothing: services already started refer to the
    // platform, which static destruction would outlive.
    std::fflush(nullptr);
    std::_Exit(-1);
}

} // namespace

BootScene::BootScene(GameApp& app) {
    const Options& options = app.GetOptions();
    for (int i = 0; i < 3; ++i) {
        const std::string& path = app.PackPaths()[i];
        services.packs[i] = std::make_unique<PackArchive>(path);
        if (!services.packs[i]->IsOpen()) ReportMissingPack(PackFileNames[i], path);
    }

    services.soundDevice = std::make_unique<SoundSystem>();
    if (!services.soundDevice->Init(app.GetPlatform().Audio(options.mute))) {
        std::fprintf(stderr, "torivela: no sound device: %s (--mute runs without one)\n",
                     services.soundDevice->Failure().c_str());
        FatalStartupError(app, "DirectSoundの初期化に失敗しました");
    }
    if (Mixer* mixer = PublishedMixer()) {
        mixer->SetGroupVolume(MixGroup::Music, options.musicVolume.value_or(100));
        mixer->SetGroupVolume(MixGroup::Effects, options.effectsVolume.value_or(100));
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
    requestedScene = SceneTitle;
}

} // namespace torivela
