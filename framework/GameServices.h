// The process-wide services, created once by the boot scene in a fixed order
// and released once at exit in another.
#pragma once

#include <array>
#include <memory>

namespace torivela {

class AnimCache;
class Display;
class FontCache;
class InputSystem;
class ObjectManager;
class PackArchive;
class MusicStream;
class SoundEffect;
class SoundSystem;
class StoryScriptEngine;

enum PackIndex { DataPack = 0, ScriptPack = 1, MusicPack = 2 };

// The five shared sound effects, in their index order.
enum EffectIndex {
    EffectExplosion = 0,
    EffectWindowOpen,
    EffectGetBomb,
    EffectCursor,
    EffectDecide
};
inline constexpr const char* EffectNames[5] = {"Explosion.wav", "WindowOpen.wav", "GetBomb.wav",
                                               "Cursor.wav", "Decide.wav"};

struct GameServices {
    std::array<std::unique_ptr<PackArchive>, 3> packs;
    std::unique_ptr<SoundSystem> soundDevice;
    std::unique_ptr<Display> display;
    std::unique_ptr<InputSystem> input;
    std::array<std::unique_ptr<SoundEffect>, 5> effects;
    std::unique_ptr<MusicStream> music;
    // The shared animations; it holds the image cache of all shared pictures.
    std::unique_ptr<AnimCache> animCache;
    std::unique_ptr<FontCache> fontCache;
    std::unique_ptr<ObjectManager> objects;
    // The story script machine; the stage scene is its command target.
    std::unique_ptr<StoryScriptEngine> script;

    GameServices();
    ~GameServices();
    // Releases every service in the shutdown order.
    void Release();
};

extern GameServices services;

} // namespace torivela
