// Button mask repeat logic, key table repeat delay and mouse button states.
#include "input/InputSystem.h"

#include "input/ScanCodes.h"

#include <cstdlib>

namespace torivela {

// Turns raw device readings into button masks, key tables and mouse states. GetButtons, GetKeys
// and ReadMouse advance counters or states on each call, so their repeat delays are counted in
// calls and an extra call in one update would shift them. GetHeldButtons, IsKeyDown and
// ReadPadDirections read the devices without touching that memory. A device that is absent or
// fails to read counts as having nothing pressed.
RepeatTable GameRepeatTable() {
    RepeatTable table{};
    for (int i = 0; i < 4; ++i)
        table[i] = 1;
    return table;
}

KeyMap GameKeyMap() {
    // The position in the map is the bit in the mask. The 0 at position 7 means no key, so only a
    // joystick button can set that bit.
    return KeyMap{scan::Up, scan::Down, scan::Left, scan::Right,      scan::Z,
                  scan::X,  scan::C,    0,          scan::LeftControl};
}

InputSystem::InputSystem(InputBackend* backend, Clock& clock, const RepeatTable* repeatTable,
                         const KeyMap* map)
    : backend(backend), clock(clock) {
    if (map) {
        keyMap = *map;
    } else {
        keyMap = KeyMap{scan::Up, scan::Down, scan::Left, scan::Right, scan::Z, scan::X};
    }
    if (repeatTable) {
        repeat = *repeatTable;
    } else {
        repeat.fill(1);
    }
}

bool InputSystem::ReadKeyboard(KeyTable& keys) {
    keys.fill(0);
    if (!backend || !backend->HasKeyboard()) return false;
    if (!backend->ReadKeyboard(keys)) {
        // A failed read may have filled part of the table, so it is wiped again.
        keys.fill(0);
        return false;
    }
    return true;
}

uint32_t InputSystem::ReadHeldMask() {
    uint32_t mask = 0;
    KeyTable keys;
    if (ReadKeyboard(keys)) {
        for (int i = 0; i < 32; ++i) {
            if (keyMap[i] != 0 && (keys[keyMap[i]] & 0x80)) mask |= 1u << i;
        }
    }
    JoystickReading stick;
    if (backend && backend->HasJoystick() && backend->ReadJoystick(stick)) {
        if (stick.x < 0) mask |= 0x4;
        if (stick.x > 0) mask |= 0x8;
        if (stick.y < 0) mask |= 0x1;
        if (stick.y > 0) mask |= 0x2;
        for (int i = 0; i < 12; ++i) {
            // Joystick buttons follow the four directions: button 0 sets bit 4, the same bit as
            // the fifth key of the map.
            if (stick.buttons & (1u << i)) mask |= 0x10u << i;
        }
    }
    return mask;
}

uint32_t InputSystem::GetButtons() {
    held = ReadHeldMask();
    uint32_t reported = 0;
    for (int i = 0; i < 32; ++i) {
        if (!(held & (1u << i))) {
            holdCount[i] = 0;
            continue;
        }
        int32_t n = ++holdCount[i];
        int32_t r = repeat[i];
        // A repeat value of 1 reports on every call and 0 only on the first. Any other value
        // waits, then reports on each fourth count: with 10, calls 1, 12, 16, 20 and so on.
        bool report = (r != 0 && n > r && n % 4 == 0) || r == 1 || n == 1;
        if (report) reported |= 1u << i;
    }
    return reported;
}

uint32_t InputSystem::ReadPadDirections() {
    JoystickReading stick;
    if (!backend || !backend->HasJoystick() || !backend->ReadJoystick(stick)) return 0;
    return stick.dpad & 0xF;
}

uint32_t InputSystem::GetHeldButtons() {
    return ReadHeldMask();
}

void InputSystem::GetKeys(KeyTable& table, int32_t repeatDelay) {
    ReadKeyboard(table);
    for (int k = 0; k < 256; ++k) {
        if (table[k] & 0x80) {
            int32_t n = ++keyHoldCount[k];
            // With a delay of 20 a held key shows on call 1, is hidden on calls 2 to 20, and shows
            // on every call from 21. A delay of 0 never repeats.
            if (n > 1 && (repeatDelay == 0 || n <= repeatDelay)) table[k] = 0;
        } else {
            keyHoldCount[k] = 0;
        }
    }
}

bool InputSystem::IsKeyDown(uint8_t scanCode) {
    KeyTable keys;
    return ReadKeyboard(keys) && (keys[scanCode] & 0x80);
}

void InputSystem::ReadMouse(int32_t& x, int32_t& y, uint8_t& left, uint8_t& right,
                            uint8_t& middle) {
    MouseReading mouse;
    if (backend) {
        bool ok = backend->HasMouse() && backend->ReadMouse(mouse);
        // Clearing the buttons lets a held one pass through released instead of sticking when the
        // mouse is lost.
        if (!ok) mouse.buttons = {false, false, false};
    }
    x = mouse.x;
    y = mouse.y;
    wheel = mouse.wheel;
    for (int b = 0; b < 3; ++b) {
        uint8_t s = buttonState[b];
        bool active = s & (MousePressed | MouseHeld);
        if (!mouse.buttons[b]) {
            // A click runs through 1, 4, 2 and back to 0. The double-click bit is carried along
            // until after the release, giving 17, 20, 18.
            s = active ? static_cast<uint8_t>((s & MouseDoubleClick) | MouseReleased) : 0;
        } else if (active) {
            s = static_cast<uint8_t>((s & MouseDoubleClick) | MouseHeld);
        } else {
            uint32_t now = clock.Milliseconds();
            // In 64 bits: replayed positions may lie anywhere in 32.
            if (now - lastPressTime[b] < 320 && std::abs(int64_t{mouse.x} - lastPressX[b]) < 4 &&
                std::abs(int64_t{mouse.y} - lastPressY[b]) < 4) {
                // The stored press is not renewed here, so a third click is measured from the
                // first: at 0, 200 and 400 ms the third counts as a new single press.
                s = MouseDoubleClick | MousePressed;
            } else {
                s = MousePressed;
                lastPressTime[b] = now;
                lastPressX[b] = mouse.x;
                lastPressY[b] = mouse.y;
            }
        }
        buttonState[b] = s;
    }
    left = buttonState[0];
    right = buttonState[1];
    middle = buttonState[2];
}

} // namespace torivela
