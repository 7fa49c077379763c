// Parsing and rewriting the settings text.
#include "framework/Settings.h"

#include "framework/Controls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <unordered_map>

namespace torivela {

namespace {

// Parses settings text into a Settings and edits single lines of such text. Both directions of a
// value live in one table of SettingKey entries, whose setter checks and stores text and whose
// getter spells the field as the file does. ReadSettings splits the text into lines, finds each
// key's entry and calls its setter on the Settings the caller passed; LiveSettings is not touched.
// WithSetting works on the text alone and does not check the value against the table.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Letter case is ignored, so "Yes" and "ON" both count. `out` is written only on a match, which
// leaves the field as it was after a bad value.
bool ParseFlag(std::string_view text, bool& out) {
    std::string v(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes outside ASCII can be.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v == "1" || v == "true" || v == "yes" || v == "on")
        out = true;
    else if (v == "0" || v == "false" || v == "no" || v == "off")
        out = false;
    else
        return false;
    return true;
}

// Accepts a value only when the whole text is a number within low and high, both included. With 25
// to 400, "400" passes, "401" fails the range and "40x" fails because parsing stops before the x.
// A number too big for int32_t fails through `ec`, and `out` stays unchanged on each failure.
bool ParseWhole(std::string_view text, int32_t low, int32_t high, int32_t& out) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < low || n > high) return false;
    out = n;
    return true;
}

// Checks the form of the code only: "xx" is accepted whether or not such a language exists.
SettingKey LanguageKey() {
    return {"language", "a language code such as en or ja",
            [](std::string_view v, Settings& s) {
                if (!IsLanguageName(v)) return false;
                s.language = std::string(v);
                return true;
            },
            [](const Settings& s) { return s.language; }};
}

// The member pointer lets one pair of functions serve whichever bool field is named. Reading takes
// several spellings, but writing gives just 1 or 0.
SettingKey FlagKey(std::string_view name, bool Settings::*field) {
    return {name, "0 or 1",
            [field](std::string_view v, Settings& s) { return ParseFlag(v, s.*field); },
            [field](const Settings& s) { return std::string(s.*field ? "1" : "0"); }};
}

// The lambdas capture by value because they stay in the table long after these parameters are
// gone. `expected` is only message text, so a changed range must be changed there as well.
SettingKey WholeKey(std::string_view name, std::string_view expected, int32_t low, int32_t high,
                    int32_t Settings::*field) {
    return {name, expected,
            [=](std::string_view v, Settings& s) { return ParseWhole(v, low, high, s.*field); },
            [field](const Settings& s) { return std::to_string(s.*field); }};
}

// The order must match the values of TextSpeed, since an index here is cast to the enum and back.
constexpr std::string_view TextSpeedNames[] = {"slow", "normal", "fast", "instant"};

SettingKey TextSpeedKey() {
    return {"text_speed", "slow, normal, fast or instant",
            [](std::string_view v, Settings& s) {
                for (size_t i = 0; i < std::size(TextSpeedNames); ++i) {
                    // Compared exactly, so unlike a flag, "Fast" with a capital is refused.
                    if (v == TextSpeedNames[i]) {
                        s.textSpeed = static_cast<TextSpeed>(i);
                        return true;
                    }
                }
                return false;
            },
            [](const Settings& s) {
                // Not range-checked: textSpeed must hold one of the four enum values, or this
                // reads past the table.
                return std::string(TextSpeedNames[static_cast<size_t>(s.textSpeed)]);
            }};
}

SettingKey PadKey(std::string_view name, PadAction action) {
    return {name, "a, b, x, y, lb, rb, back, start, ls, rs, lt or rt",
            [action](std::string_view v, Settings& s) {
                const auto button = PadButtonNamed(v);
                // Goes through BindPad instead of writing the array, because another action may
                // already hold the button. An unknown name changes nothing and returns false.
                if (button) BindPad(s, action, *button);
                return button.has_value();
            },
            [action](const Settings& s) {
                return std::string(PadButtonName(s.padBindings[static_cast<size_t>(action)]));
            }};
}

SettingKey KeyKey(std::string_view name, KeyAction action) {
    return {name, "a key name such as return, space, lctrl, f1 or q",
            [action](std::string_view v, Settings& s) {
                const auto code = KeyNamed(v);
                if (code) BindKey(s, action, *code);
                return code.has_value();
            },
            [action](const Settings& s) {
                return std::string(KeyName(s.keyBindings[static_cast<size_t>(action)]));
            }};
}

// A line's key, when it is a `key = value` line.
std::string_view LineKey(std::string_view line) {
    line = Trim(line);
    size_t eq = line.find('=');
    // Comment marks count only at the start of a line: in "scale = 2 # big" the value is "2 #
    // big", which is no valid number. The empty test must come before line[0].
    if (line.empty() || line[0] == '#' || line[0] == ';' || eq == std::string_view::npos) return {};
    return Trim(line.substr(0, eq));
}

} // namespace

// Built with the field defaults on the first call and then shared by each caller. Access through
// the reference takes no lock.
Settings& LiveSettings() {
    static Settings live;
    return live;
}

// For cell 10 the delay is 20 frames at Slow, 10 at Normal, 5 at Fast and 0 at Instant. The whole
// division at Fast makes cells 4 and 5 both wait 2, so they appear in pairs.
int32_t TypingDelay(TextSpeed speed, int32_t index) {
    switch (speed) {
    case TextSpeed::Slow:
        return index * 2;
    case TextSpeed::Fast:
        return index / 2;
    case TextSpeed::Instant:
        return 0;
    default:
        return index;
    }
}

bool IsLanguageName(std::string_view name) {
    if (name.empty() || name.size() > 16) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// Built once and never changed afterwards, so the pointers FindSettingKey hands out stay valid.
const std::vector<SettingKey>& SettingKeys() {
    static const std::vector<SettingKey> keys = {
        FlagKey("fullscreen", &Settings::fullScreen),
        WholeKey("scale", "a whole number from 1 to 16", 1, 16, &Settings::scale),
        FlagKey("integer_scale", &Settings::integerScale),
        WholeKey("music_volume", "a whole number from 0 to 100", 0, 100, &Settings::musicVolume),
        WholeKey("effects_volume", "a whole number from 0 to 100", 0, 100,
                 &Settings::effectsVolume),
        FlagKey("mute", &Settings::mute),
        LanguageKey(),
        TextSpeedKey(),
        FlagKey("auto_advance", &Settings::autoAdvance),
        FlagKey("pause_when_inactive", &Settings::pauseInactive),
        FlagKey("swap_mouse_buttons", &Settings::swapMouseButtons),
        WholeKey("pointer_speed", "a whole number from 25 to 400", 25, 400,
                 &Settings::pointerSpeed),
        // A binding taken from another action swaps the two.
        PadKey("walk_button", PadAction::Walk),
        PadKey("run_button", PadAction::Run),
        PadKey("throw_button", PadAction::Throw),
        PadKey("options_button", PadAction::Options),
        KeyKey("page_key", KeyAction::TurnPage),
        KeyKey("skip_key", KeyAction::Skip),
        KeyKey("screenshot_key", KeyAction::Screenshot),
        KeyKey("debug_key", KeyAction::Debug),
        KeyKey("options_key", KeyAction::Options),
        KeyKey("walk_key", KeyAction::Walk),
        KeyKey("throw_key", KeyAction::Throw),
        KeyKey("run_key", KeyAction::Run),
        WholeKey("pointer_size", "a whole number from 1 to 3", 1, 3, &Settings::pointerSize),
        FlagKey("high_contrast_box", &Settings::highContrastBox),
        FlagKey("player_marker", &Settings::playerMarker),
        FlagKey("read_aloud", &Settings::readAloud),
        WholeKey("speech_rate", "a whole number from 50 to 200", 50, 200, &Settings::speechRate),
        FlagKey("captions", &Settings::captions),
        FlagKey("toggle_walk", &Settings::toggleWalk),
        FlagKey("toggle_run", &Settings::toggleRun),
        FlagKey("aim_assist", &Settings::aimAssist),
        FlagKey("large_text", &Settings::largeText),
        FlagKey("keyboard_pointer", &Settings::keyboardPointer),
    };
    return keys;
}

const SettingKey* FindSettingKey(std::string_view name) {
    for (const SettingKey& key : SettingKeys()) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

void ReadSettings(std::string_view text, const std::string& fileName, Settings& settings,
                  std::vector<std::string>& problems) {
    static const Settings defaults;
    // A key's last valid line wins and its earlier lines are not applied at all:
    // a binding swaps with the action that held its key, so applying a line that
    // is replaced later could still move another action's binding.
    std::unordered_map<std::string_view, int> lastLineOf;
    int lineNumber = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the loop would read the last line
        // forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        const std::string_view name = LineKey(line);
        const SettingKey* key = name.empty() || line[0] == '[' ? nullptr : FindSettingKey(name);
        // A fresh object for each trial, so testing a value never alters the caller's settings.
        Settings scratch;
        if (key && key->set(Trim(line.substr(line.find('=') + 1)), scratch))
            lastLineOf[name] = lineNumber;
    }
    lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        // Blank lines, comments and section headers carry no setting.
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(where + "not a `key = value` line; ignored");
            continue;
        }
        std::string_view name = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        const SettingKey* key = FindSettingKey(name);
        // Tested before the value is parsed, so a bad line followed by a good one is reported as
        // replaced, not as bad. The strict comparison lets the winning line itself through.
        if (key && lastLineOf.count(name) && lastLineOf[name] > lineNumber) {
            problems.push_back(where + std::string(name) + " is set again on line " +
                               std::to_string(lastLineOf[name]) + "; this line is ignored");
        } else if (!key) {
            problems.push_back(where + "unknown key " + std::string(name) + "; ignored");
        } else if (!key->set(value, settings)) {
            problems.push_back(where + "bad value \"" + std::string(value) + "\" for " +
                               std::string(name) + " (" + std::string(key->expected) +
                               "); using the default " + key->get(defaults));
        }
    }
}

// `key` must not be empty, since LineKey gives an empty key for comments and blank lines and they
// would count as matches. The result ends in a newline even if `text` did not.
std::string WithSetting(std::string_view text, std::string_view key, std::string_view value) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    const std::string wanted = std::string(key) + " = " + std::string(value);
    // lines.size() stands for "not found" and makes the new line go at the end. Setting a to 4 in
    // "a=1", "b=2", "a=3" gives "b=2", "a = 4".
    size_t last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (LineKey(lines[i]) == key) last = i;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == last)
            out += wanted + "\n";
        else if (LineKey(lines[i]) != key)
            out += std::string(lines[i]) + "\n";
    }
    if (last == lines.size()) out += wanted + "\n";
    return out;
}

} // namespace torivela
