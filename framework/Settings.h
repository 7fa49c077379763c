// The player's settings and the text of the settings file: one `key = value`
// a line, `#` or `;` starting a comment line, every key optional. Reading and
// rewriting the text is kept apart from where the text is stored, so every
// platform shares it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

// How fast dialogue types: Normal is one cell a frame.
enum class TextSpeed : int32_t { Slow = 0, Normal = 1, Fast = 2, Instant = 3 };

// The controller's rebindable buttons (walk, run, throw, options), each as a
// button index (bit i of JoystickReading::buttons), and the keyboard's (turn
// page, skip, screenshot, debug, options, then the keys standing in for the
// mouse's left, right and middle buttons) as scan codes; see Controls.h.
inline constexpr size_t PadActionCount = 4;
inline constexpr size_t KeyActionCount = 8;
using PadBindings = std::array<uint8_t, PadActionCount>;
using KeyBindings = std::array<uint8_t, KeyActionCount>;

// Each field holds its default until the file or a flag sets it.
struct Settings {
    bool fullScreen = true;
    int32_t scale = 1;
    bool integerScale = false;
    int32_t musicVolume = 100;   // percent of full loudness
    int32_t effectsVolume = 100; // percent of full loudness
    bool mute = false;
    std::string language = "en"; // the overlay packs Data.<language>.tpf… read first
    TextSpeed textSpeed = TextSpeed::Normal;
    bool autoAdvance = false;   // turn a typed, spoken page after a moment
    bool pauseInactive = false; // pause while the window has no focus
    bool swapMouseButtons = false;
    int32_t pointerSpeed = 100;          // the stick's pointer speed, percent
    PadBindings padBindings{0, 1, 2, 7}; // A, B, X, Start
    // Return, Ctrl, F12, F3, F1; Space, Right Shift, Right Ctrl (walk, throw, run)
    KeyBindings keyBindings{0x1C, 0x1D, 0x58, 0x3D, 0x3B, 0x39, 0x36, 0x9D};
    // Access: all off by default.
    int32_t pointerSize = 1;      // the pointer drawn by the game at 1x-3x (1: the system's)
    bool highContrastBox = false; // the talk window opaque black, outlined in white
    bool playerMarker = false;    // a black-and-white ring around the player in a battle
    bool readAloud = false;       // dialogue, menus and announcements spoken
    int32_t speechRate = 100;     // percent of the voice's usual rate, 50-200
    bool captions = false;        // the story pictures' descriptions shown over them
    bool toggleWalk = false;      // a click starts walking, the next one stops
    bool toggleRun = false;       // a middle click starts running, the next one stops
    bool aimAssist = false;       // a throw snaps to the opponent nearest the pointer
    bool largeText = false;       // the dialogue in the largest font, wrapped anew
    bool keyboardPointer = false; // the arrows move the pointer, keys click

    bool operator==(const Settings&) const = default;
};

// The settings the running game reads (text speed, auto-advance, pointer
// speed); the program sets them at start-up and when the player changes them.
Settings& LiveSettings();

// Frames a dialogue cell waits before it types, for the `index`th cell of a
// page: one frame apart at Normal.
int32_t TypingDelay(TextSpeed speed, int32_t index);

// A language code as it may stand in an overlay pack's name: 1-16 letters,
// digits, '-' or '_' (never a path).
bool IsLanguageName(std::string_view name);

// One key of the file. To add a setting: a field above and a row in the table
// of Settings.cpp.
struct SettingKey {
    std::string_view name;
    std::string_view expected; // what a valid value looks like, for messages
    // Sets the field from the value's text; false when the text is not valid.
    std::function<bool(std::string_view, Settings&)> set;
    std::function<std::string(const Settings&)> get;
};

const std::vector<SettingKey>& SettingKeys();
const SettingKey* FindSettingKey(std::string_view name);

// Applies every valid line of `text` to `settings`. Each line that cannot be
// used (an unknown key, a bad value, no `=`) adds one message to `problems`
// naming `fileName`, the line, the key and, for a bad value, the default kept.
void ReadSettings(std::string_view text, const std::string& fileName, Settings& settings,
                  std::vector<std::string>& problems);

// `text` with `key` set to `value`: the last line that sets the key is
// replaced and earlier ones removed, or a line is added; every other line
// stays as it was.
std::string WithSetting(std::string_view text, std::string_view key, std::string_view value);

} // namespace torivela
