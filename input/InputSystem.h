// Keyboard, mouse and joystick folded into what game logic reads each update:
// a button mask with press and repeat logic, the plain held mask, a key table
// with its own repeat delay, and per-button mouse states with double clicks.
#pragma once

#include "platform/Clock.h"
#include "platform/InputBackend.h"

#include <array>
#include <cstdint>

namespace torivela {

// Mouse button state bits.
inline constexpr uint8_t MousePressed = 1;
inline constexpr uint8_t MouseReleased = 2;
inline constexpr uint8_t MouseHeld = 4;
inline constexpr uint8_t MouseDoubleClick = 16;

using RepeatTable = std::array<int32_t, 32>;
using KeyMap = std::array<uint8_t, 32>;

// The game's tables: the four directions repeat every update, nothing else.
RepeatTable GameRepeatTable();
KeyMap GameKeyMap();

class InputSystem {
public:
    // Without a backend no device is present and every read gives nothing.
    InputSystem(InputBackend* backend, Clock& clock, const RepeatTable* repeatTable,
                const KeyMap* keyMap);

    uint32_t GetButtons();
    uint32_t GetHeldButtons();
    void GetKeys(KeyTable& table, int32_t repeatDelay);
    bool IsKeyDown(uint8_t scanCode);
    // The controller's d-pad as held (bit 0 up, 1 down, 2 left, 3 right).
    uint32_t ReadPadDirections();
    void ReadMouse(int32_t& x, int32_t& y, uint8_t& left, uint8_t& right, uint8_t& middle);
    // The wheel's notches of the last ReadMouse (up positive).
    int32_t Wheel() const { return wheel; }

    RepeatTable repeat{};
    uint32_t held = 0xFFFFFFFFu;

private:
    uint32_t ReadHeldMask();
    bool ReadKeyboard(KeyTable& keys);

    InputBackend* backend;
    Clock& clock;
    KeyMap keyMap{};
    std::array<int32_t, 32> holdCount{};
    std::array<int32_t, 256> keyHoldCount{};
    std::array<uint8_t, 3> buttonState{};
    int32_t wheel = 0;
    std::array<int32_t, 3> lastPressX{};
    std::array<int32_t, 3> lastPressY{};
    std::array<uint32_t, 3> lastPressTime{};
};

} // namespace torivela
