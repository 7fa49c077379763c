// What a platform input backend reports: the keyboard as a 256-entry table
// indexed by the game's keyboard scan codes, the mouse in picture coordinates,
// the wheel, and one joystick with axes already scaled to -1000..1000 and dead-zoned.
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

using KeyTable = std::array<uint8_t, 256>; // bit 7 set = key down

struct MouseReading {
    int32_t x = 0;
    int32_t y = 0;
    std::array<bool, 3> buttons{}; // left, right, middle
    // Wheel notches turned since the last read, away from the player positive.
    int32_t wheel = 0;
};

struct JoystickReading {
    int32_t x = 0; // -1000..1000, 0 inside the dead zone
    int32_t y = 0;
    uint32_t buttons = 0; // bit i = button i + 1
    // The left stick as read (-32768..32767, no dead zone) and the d-pad (bit
    // 0 up, 1 down, 2 left, 3 right), for the pointer the controller steers.
    int32_t stickX = 0;
    int32_t stickY = 0;
    uint32_t dpad = 0;
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual bool HasKeyboard() const = 0;
    virtual bool HasMouse() const = 0;
    virtual bool HasJoystick() const = 0;
    // Each read returns false when the device could not be read.
    virtual bool ReadKeyboard(KeyTable& keys) = 0;
    // The position is reported even when the buttons cannot be read.
    virtual bool ReadMouse(MouseReading& mouse) = 0;
    virtual bool ReadJoystick(JoystickReading& joystick) = 0;
};

} // namespace torivela
