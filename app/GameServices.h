// The process-wide services, created once by the boot scene in a fixed order
// and released once at exit in another.
#pragma once

#include <array>
#include <memory>

namespace torivela {

class AnimCache;
class Display;
class InputSystem;
class ObjectManager;
class PackArchive;

enum PackIndex { DataPack = 0, ScriptPack = 1, MusicPack = 2 };

struct GameServices {
    std::array<std::unique_ptr<PackArchive>, 3> packs;
    std::unique_ptr<Display> display;
    std::unique_ptr<InputSystem> input;
    // The shared animations; it holds the image cache of all shared pictures.
    std::unique_ptr<AnimCache> animCache;
    std::unique_ptr<ObjectManager> objects;

    GameServices();
    ~GameServices();
    // Releases every service in the shutdown order.
    void Release();
};

extern GameServices services;

} // namespace torivela
