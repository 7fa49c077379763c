// Start-up of every service.
#include "game/BootScene.h"

#include "anim/AnimCache.h"
#include "core/GradientTable.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "input/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "resource/OverlaidPack.h"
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

constexpr const char* PackNames[3] = {"Data.tpf", "Script.tpf", "Bgm.tpf"};

// The program refuses to start without Data.tpf and Script.tpf; a pack that
// is missing all the same (no music, or a test's own set-up) is said in one
// line on stderr and stays in place, reading nothing.
void ReportMissingPack(const char* name, const std::string& path) {
    std::error_code ec;
    auto where = std::filesystem::absolute(path, ec);
    std::fprintf(stderr, "torivela: %s not found (looked for a file or folder at %s)\n", name,
                 path.empty() ? "none of the data folders" : (ec ? path.c_str() : where.c_str()));
}

[[noreturn]] void FatalStartupError(PlatformWindow& platform, const char* text) {
    platform.ShowMessageBox("TORIVELA", text);
    // At once, releasing nothing: services already started refer to the
    // platform, which static destruction would outlive.
    std::fflush(nullptr);
    std::_Exit(-1);
}

} // namespace

BootScene::BootScene(const BootSetup& setup) {
    for (int i = 0; i < 3; ++i) {
        const std::string& path = setup.packPaths[i];
        services.packs[i] = std::make_unique<OverlaidPack>(path, setup.overlayPaths[i]);
        if (!services.packs[i]->IsOpen()) ReportMissingPack(PackNames[i], path);
    }

    services.soundDevice = std::make_unique<SoundSystem>();
    if (!services.soundDevice->Init(setup.platform.Audio(setup.mute))) {
        std::fprintf(stderr, "torivela: no sound device: %s (--mute runs without one)\n",
                     services.soundDevice->Failure().c_str());
        FatalStartupError(setup.platform, "DirectSoundの初期化に失敗しました");
    }
    if (Mixer* mixer = PublishedMixer()) {
        mixer->SetGroupVolume(MixGroup::Music, setup.musicVolume);
        mixer->SetGroupVolume(MixGroup::Effects, setup.effectsVolume);
    }

    services.display = std::make_unique<Display>();
    if (!services.display->Start(setup.platform.Video(), setup.fullScreen, 640, 480, 16, true)) {
        FatalStartupError(setup.platform, "DirectDrawの初期化に失敗しました");
    }

    RepeatTable repeat = GameRepeatTable();
    KeyMap keys = GameKeyMap();
    services.input = std::make_unique<InputSystem>(setup.input, setup.frameClock, &repeat, &keys);

    // The shared effects are read when first played: the title needs none to show.
    for (int i = 0; i < 5; ++i) {
        services.effects[i] = std::make_unique<SoundEffect>();
        services.effects[i]->LoadWhenFirstPlayed(*services.packs[DataPack], EffectNames[i]);
    }
    services.music = std::make_unique<MusicStream>();

    services.animCache = std::make_unique<AnimCache>();
    services.fontCache = std::make_unique<FontCache>();
    services.objects = std::make_unique<ObjectManager>();
    services.script = std::make_unique<StoryScriptEngine>();
    gradientTable = BuildGradientTable();
    requestedScene = SceneTitle;
}

} // namespace torivela
