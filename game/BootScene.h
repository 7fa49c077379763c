// The boot scene: its constructor starts every service in a fixed order, then
// asks for the title. A sound device or display failure ends the process with
// a message box.
#pragma once

#include "framework/Scene.h"

#include <array>
#include <cstdint>
#include <string>

namespace torivela {

class Clock;
class InputBackend;
class PlatformWindow;

// What the program hands the boot scene: where each pack is, how to start the
// devices, and the input the game reads each frame.
struct BootSetup {
    PlatformWindow& platform;
    std::array<std::string, 3> packPaths; // Data.tpf, Script.tpf, Bgm.tpf
    bool mute = false;
    bool fullScreen = true;
    InputBackend* input = nullptr;
    Clock& frameClock;
    int32_t musicVolume = 100;   // percent
    int32_t effectsVolume = 100; // percent
};

class BootScene : public Scene {
public:
    explicit BootScene(const BootSetup& setup);
};

} // namespace torivela
