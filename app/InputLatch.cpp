// Latching, recording and replaying per-frame input. A recording is text, one
// line per logic frame:
//   <ms> <mouseX> <mouseY> <mouseButtons> <stickX> <stickY> <stickButtons> <keys>
//   [<rawStickX> <rawStickY> <dpad>]
// mouseButtons has bit 0 left, 1 right, 2 middle; keys lists the scan codes
// held, in hexadecimal, separated by commas, or "-" for none. The last three
// (the controller's left stick as read and its d-pad, which steer the pointer)
// are written only when one is not zero; a line without them reads as zeros.
// A replay skips lines that start with '#' (a session file's first line).
#include "app/InputLatch.h"

#include <charconv>
#include <sstream>

namespace torivela {

InputLatch::InputLatch(Clock& clock) : clock(clock) {
    state.joystickPresent = false;
}

std::optional<std::string> InputLatch::StartRecording(const std::string& path) {
    record.open(path, std::ios::trunc);
    if (!record) return "cannot write " + path;
    return std::nullopt;
}

std::optional<std::string> InputLatch::StartReplay(const std::string& path) {
    replay.open(path);
    if (!replay) return "cannot read " + path;
    return std::nullopt;
}

void InputLatch::LatchFrame() {
    if (replay.is_open()) {
        std::string line;
        state.keys.fill(0);
        state.mouse.buttons = {false, false, false};
        state.joystick = {};
        state.joystickPresent = false;
        bool more = false;
        while ((more = static_cast<bool>(std::getline(replay, line))) && line.starts_with('#')) {
        }
        if (!more) return; // past the end: nothing held
        std::istringstream in(line);
        uint32_t ms = 0, buttons = 0;
        std::string keys;
        in >> ms >> state.mouse.x >> state.mouse.y >> buttons >> state.joystick.x >>
            state.joystick.y >> state.joystick.buttons >> keys;
        if (!(in >> state.joystick.stickX >> state.joystick.stickY >> state.joystick.dpad)) {
            state.joystick.stickX = state.joystick.stickY = 0;
            state.joystick.dpad = 0;
        }
        frameClock.now = ms;
        for (int b = 0; b < 3; ++b)
            state.mouse.buttons[b] = (buttons >> b) & 1;
        state.joystickPresent = state.joystick.x || state.joystick.y || state.joystick.buttons ||
                                state.joystick.stickX || state.joystick.stickY ||
                                state.joystick.dpad;
        if (keys != "-") {
            std::istringstream list(keys);
            std::string code;
            while (std::getline(list, code, ',')) {
                unsigned long k = std::strtoul(code.c_str(), nullptr, 16);
                if (k < 256) state.keys[k] = 0x80;
            }
        }
        return;
    }
    frameClock.now = clock.Milliseconds();
    if (!live) return;
    if (!live->HasKeyboard() || !live->ReadKeyboard(state.keys)) state.keys.fill(0);
    MouseReading mouse;
    if (live->HasMouse() && live->ReadMouse(mouse)) state.mouse = mouse;
    state.joystickPresent = live->HasJoystick() && live->ReadJoystick(state.joystick);
    if (!state.joystickPresent) state.joystick = {};
}

void InputLatch::RecordFrame() {
    WriteRecordLine();
    state.pointer = pointer.Apply(state.mouse, state.joystick, pointerSpots);
}

void InputLatch::WriteRecordLine() {
    if (!record.is_open() && !session) return;
    FormatRecordLine(recordLine);
    if (record.is_open()) record << recordLine << '\n';
    if (session) session->Append(recordLine);
}

void InputLatch::FormatRecordLine(std::string& line) const {
    line.clear();
    char digits[16];
    const auto number = [&](auto value, int base = 10) {
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, base);
        line.append(digits, end);
    };
    uint32_t buttons = 0;
    for (int b = 0; b < 3; ++b)
        buttons |= static_cast<uint32_t>(state.mouse.buttons[b]) << b;
    const JoystickReading& pad = state.joystick;
    for (auto value : {static_cast<int64_t>(frameClock.now), static_cast<int64_t>(state.mouse.x),
                       static_cast<int64_t>(state.mouse.y), static_cast<int64_t>(buttons),
                       static_cast<int64_t>(pad.x), static_cast<int64_t>(pad.y),
                       static_cast<int64_t>(pad.buttons)}) {
        number(value);
        line += ' ';
    }
    bool any = false;
    for (int k = 0; k < 256; ++k) {
        if (!(state.keys[k] & 0x80)) continue;
        if (any) line += ',';
        number(k, 16);
        any = true;
    }
    if (!any) line += '-';
    if (pad.stickX || pad.stickY || pad.dpad) {
        for (auto value : {static_cast<int64_t>(pad.stickX), static_cast<int64_t>(pad.stickY),
                           static_cast<int64_t>(pad.dpad)}) {
            line += ' ';
            number(value);
        }
    }
}

} // namespace torivela
