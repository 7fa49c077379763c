// Latching, recording and replaying per-frame input. A recording is text, one
// line per logic frame:
//   <ms> <mouseX> <mouseY> <mouseButtons> <stickX> <stickY> <stickButtons> <keys>
//   [<rawStickX> <rawStickY> <dpad>]
// mouseButtons has bit 0 left, 1 right, 2 middle; keys lists the scan codes
// held, in hexadecimal, separated by commas, or "-" for none. The last three
// (the controller's left stick as read and its d-pad, which steer the pointer)
// are written only when one is not zero; a line without them reads as zeros.
// A field "w<n>" holds the mouse wheel's notches (up positive), only when it
// turned. A last field "p<n>" holds the pause reasons the input does not show
// (the window's focus), only when there are any. A first line
//   # settings key=value ...
// holds the settings that steer the logic, written when one is not at its
// default; a recording without it replays with their defaults. A replay
// skips the other lines that start with '#' (a session file's first line).
#include "app/InputLatch.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

namespace torivela {

InputLatch::InputLatch(Clock& clock) : clock(clock) {
    state.joystickPresent = false;
}

namespace {

// The settings a recording carries: those that change what the logic does.
// The first six are written whenever the line is; the rest only when not at
// their default, so that a recording without them reads as it always did.
constexpr std::string_view RecordedKeys[] = {
    "text_speed",    "auto_advance", "pause_when_inactive", "swap_mouse_buttons",
    "pointer_speed", "language",     "toggle_walk",         "toggle_run",
    "aim_assist",    "large_text",   "keyboard_pointer"};
constexpr size_t AlwaysWrittenKeys = 6;
constexpr std::string_view HeaderStart = "# settings";

} // namespace

std::string InputLatch::SettingsHeader(const Settings& settings) {
    // With every one at its default the recording is as it always was.
    const Settings defaults;
    std::string header;
    bool needed = false;
    for (size_t i = 0; i < std::size(RecordedKeys); ++i) {
        const SettingKey* key = FindSettingKey(RecordedKeys[i]);
        if (!key) continue;
        const bool changed = key->get(settings) != key->get(defaults);
        if (i < AlwaysWrittenKeys || changed)
            header += ' ' + std::string(RecordedKeys[i]) + '=' + key->get(settings);
        needed = needed || changed;
    }
    return needed ? std::string(HeaderStart) + header : std::string();
}

std::optional<std::string> InputLatch::StartRecording(const std::string& path,
                                                      const Settings& settings) {
    record.open(path, std::ios::trunc);
    if (!record) return "cannot write " + path;
    const std::string header = SettingsHeader(settings);
    if (!header.empty()) record << header << '\n';
    return std::nullopt;
}

std::optional<std::string> InputLatch::StartReplay(const std::string& path) {
    replay.open(path);
    if (!replay) return "cannot read " + path;
    // The leading comment lines: the settings line among them (a session
    // file starts with a line naming its flags).
    replayHeader.clear();
    for (std::string line; replay.peek() == '#' && std::getline(replay, line);) {
        if (line.starts_with(HeaderStart)) replayHeader = line;
    }
    return std::nullopt;
}

void InputLatch::ApplyReplaySettings(Settings& settings) const {
    const Settings defaults;
    for (std::string_view name : RecordedKeys) {
        const SettingKey* key = FindSettingKey(name);
        if (key && name != "language") key->set(key->get(defaults), settings);
    }
    std::istringstream words(
        replayHeader.substr(std::min(replayHeader.size(), HeaderStart.size())));
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = word.substr(0, eq);
        for (std::string_view recorded : RecordedKeys) {
            const SettingKey* key = FindSettingKey(recorded);
            if (key && recorded == name) key->set(std::string_view(word).substr(eq + 1), settings);
        }
    }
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
        state.joystick.stickX = state.joystick.stickY = 0;
        state.joystick.dpad = 0;
        outsidePause = 0;
        std::vector<std::string> rest;
        for (std::string word; in >> word;)
            rest.push_back(word);
        state.mouse.wheel = 0;
        if (!rest.empty() && rest.back()[0] == 'p') {
            outsidePause =
                static_cast<uint32_t>(std::strtoul(rest.back().c_str() + 1, nullptr, 10));
            rest.pop_back();
        }
        if (!rest.empty() && rest.back()[0] == 'w') {
            state.mouse.wheel = static_cast<int32_t>(
                std::clamp(std::strtol(rest.back().c_str() + 1, nullptr, 10), -1000L, 1000L));
            rest.pop_back();
        }
        if (rest.size() == 3) {
            state.joystick.stickX = std::atoi(rest[0].c_str());
            state.joystick.stickY = std::atoi(rest[1].c_str());
            state.joystick.dpad = static_cast<uint32_t>(std::strtoul(rest[2].c_str(), nullptr, 10));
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
    state.mouse.wheel = 0;
    MouseReading mouse;
    if (live->HasMouse() && live->ReadMouse(mouse)) {
        if (swapButtons) std::swap(mouse.buttons[0], mouse.buttons[1]);
        state.mouse = mouse;
    }
    // The keys standing in for the mouse's buttons are read from the keys
    // as pressed, before the bindings move the others.
    remap.MouseKeys(state.keys, state.mouse.buttons);
    remap.Keys(state.keys);
    state.joystickPresent = live->HasJoystick() && live->ReadJoystick(state.joystick);
    if (!state.joystickPresent) state.joystick = {};
    state.joystick.buttons = remap.Buttons(state.joystick.buttons);
}

void InputLatch::RecordFrame() {
    // Without live devices the frame state is the keyboard a test or the bot
    // pressed: its stand-in keys become the mouse's buttons here.
    if (!live && !replay.is_open()) remap.MouseKeys(state.keys, state.mouse.buttons);
    WriteRecordLine();
    state.pointer = pointer.Apply(state.mouse, state.joystick, pointerSpots,
                                  keyboardPointer ? &state.keys : nullptr);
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
    if (state.mouse.wheel) {
        line += " w";
        number(state.mouse.wheel);
    }
    if (outsidePause) {
        line += " p";
        number(outsidePause);
    }
}

} // namespace torivela
