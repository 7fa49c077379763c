// Input for runs without a window: the state is set by a test, a recording or
// the autoplay bot, and read back by the input system.
#pragma once

#include "platform/InputBackend.h"

#include <optional>

namespace torivela {

class HeadlessInput : public InputBackend {
public:
    bool HasKeyboard() const override { return true; }
    bool HasMouse() const override { return true; }
    bool HasJoystick() const override { return joystickPresent; }
    bool ReadKeyboard(KeyTable& out) override {
        out = keys;
        return true;
    }
    // The pointer the controller steers stands in for the mouse once set.
    bool ReadMouse(MouseReading& out) override {
        out = pointer ? *pointer : mouse;
        return true;
    }
    bool ReadJoystick(JoystickReading& out) override {
        out = joystick;
        return true;
    }

    void SetKey(uint8_t scanCode, bool down) { keys[scanCode] = down ? 0x80 : 0; }

    KeyTable keys{};
    MouseReading mouse;
    std::optional<MouseReading> pointer;
    JoystickReading joystick;
    bool joystickPresent = false;
};

} // namespace torivela
