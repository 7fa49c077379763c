// Bindings, their names and the translation of the live devices.
#include "framework/Controls.h"

namespace torivela {

namespace {

// Looks up button and key codes, settings names and panel labels in two tables, edits the bindings
// held in Settings, and maps live device state back onto the default codes. The Step functions
// pick a neighbouring table entry and hand it to the Bind functions, which swap it with any other
// holder. InputRemap copies what it needs from Settings when constructed, so a later binding
// change takes effect only through a new InputRemap. MouseKeys looks up physical codes and so has
// to run before Keys rewrites the table.
struct Named {
    uint8_t code;
    std::string_view name;  // in the settings file
    std::string_view label; // in the panel
};

// Table order is also stepping order: StepPad moves through this table and StepKey through Keys as
// written, so reordering entries changes which one comes next.
constexpr Named Buttons[PadButtonCount] = {
    {0, "a", "A"},        {1, "b", "B"},        {2, "x", "X"},       {3, "y", "Y"},
    {4, "lb", "LB"},      {5, "rb", "RB"},      {6, "back", "Back"}, {7, "start", "Start"},
    {8, "ls", "L stick"}, {9, "rs", "R stick"}, {10, "lt", "LT"},    {11, "rt", "RT"},
};

// The keys offered: none that the game reads for anything else (Escape, the
// arrows, Page Up, Z X C and the letters of its hidden words).
constexpr Named Keys[] = {
    {0x1C, "return", "Return"},
    {0x39, "space", "Space"},
    {0x0F, "tab", "Tab"},
    {0x0E, "backspace", "Backspace"},
    {0x1D, "lctrl", "Left Ctrl"},
    {0x9D, "rctrl", "Right Ctrl"},
    {0x2A, "lshift", "Left Shift"},
    {0x36, "rshift", "Right Shift"},
    {0x3B, "f1", "F1"},
    {0x3C, "f2", "F2"},
    {0x3D, "f3", "F3"},
    {0x3E, "f4", "F4"},
    {0x3F, "f5", "F5"},
    {0x40, "f6", "F6"},
    {0x41, "f7", "F7"},
    {0x42, "f8", "F8"},
    {0x43, "f9", "F9"},
    {0x44, "f10", "F10"},
    {0x57, "f11", "F11"},
    {0x58, "f12", "F12"},
    {0x02, "1", "1"},
    {0x03, "2", "2"},
    {0x04, "3", "3"},
    {0x05, "4", "4"},
    {0x06, "5", "5"},
    {0x07, "6", "6"},
    {0x08, "7", "7"},
    {0x09, "8", "8"},
    {0x0A, "9", "9"},
    {0x0B, "0", "0"},
    {0x10, "q", "Q"},
    {0x11, "w", "W"},
    {0x12, "e", "E"},
    {0x13, "r", "R"},
    {0x14, "t", "T"},
    {0x15, "y", "Y"},
    {0x16, "u", "U"},
    {0x17, "i", "I"},
    {0x19, "p", "P"},
    {0x1E, "a", "A"},
    {0x1F, "s", "S"},
    {0x20, "d", "D"},
    {0x21, "f", "F"},
    {0x22, "g", "G"},
    {0x23, "h", "H"},
    {0x25, "k", "K"},
    {0x26, "l", "L"},
    {0x30, "b", "B"},
    {0x31, "n", "N"},
    {0x32, "m", "M"},
};

template <size_t N> const Named* ByCode(const Named (&table)[N], uint8_t code) {
    for (const Named& n : table) {
        if (n.code == code) return &n;
    }
    return nullptr;
}

// The match is exact and case-sensitive, against the settings name and not the label: "lb" finds
// button 4, "LB" finds nothing.
template <size_t N> std::optional<uint8_t> ByName(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table) {
        if (n.name == name) return n.code;
    }
    return std::nullopt;
}

// The other holder receives this action's old code, so the old code must still be in place during
// the loop. With bindings {0, 1, 2, 3}, giving action 0 code 2 first turns the 2 into 0, then
// stores 2, leaving {2, 1, 0, 3}. Binding a code the action already has changes nothing.
template <size_t M> void Bind(std::array<uint8_t, M>& bindings, size_t action, uint8_t code) {
    for (uint8_t& other : bindings) {
        if (other == code) other = bindings[action];
    }
    bindings[action] = code;
}

// Only the sign of step counts: negative goes back one entry, anything else, zero included, goes
// forward one.
template <size_t N> uint8_t Step(const Named (&table)[N], uint8_t code, int32_t step) {
    size_t at = 0;
    while (at < N && table[at].code != code)
        ++at;
    // A code that is not in the table restarts at the first entry.
    if (at == N) return table[0].code;
    // Going back adds N - 1 instead of subtracting 1, which keeps the unsigned sum from wrapping.
    // With 12 buttons, back from index 0 gives (0 + 12 + 11) % 12 = 11, and forward from 11 gives
    // 0.
    return table[(at + N + (step < 0 ? N - 1 : 1)) % N].code;
}

} // namespace

std::string_view PadButtonName(uint8_t button) {
    const Named* n = ByCode(Buttons, button);
    return n ? n->name : std::string_view();
}

std::string_view PadButtonLabel(uint8_t button) {
    const Named* n = ByCode(Buttons, button);
    return n ? n->label : std::string_view();
}

std::optional<uint8_t> PadButtonNamed(std::string_view name) {
    return ByName(Buttons, name);
}

std::string_view KeyName(uint8_t code) {
    const Named* n = ByCode(Keys, code);
    return n ? n->name : std::string_view();
}

std::string_view KeyLabel(uint8_t code) {
    const Named* n = ByCode(Keys, code);
    return n ? n->label : std::string_view();
}

std::optional<uint8_t> KeyNamed(std::string_view name) {
    return ByName(Keys, name);
}

void BindPad(Settings& settings, PadAction action, uint8_t button) {
    if (button >= PadButtonCount) return;
    Bind(settings.padBindings, static_cast<size_t>(action), button);
}

void BindKey(Settings& settings, KeyAction action, uint8_t code) {
    // Refusing keys outside the table also keeps code 0 from being bound, which keyTo uses for
    // "none".
    if (!ByCode(Keys, code)) return;
    Bind(settings.keyBindings, static_cast<size_t>(action), code);
}

void StepPad(Settings& settings, PadAction action, int32_t step) {
    BindPad(settings, action,
            Step(Buttons, settings.padBindings[static_cast<size_t>(action)], step));
}

void StepKey(Settings& settings, KeyAction action, int32_t step) {
    BindKey(settings, action, Step(Keys, settings.keyBindings[static_cast<size_t>(action)], step));
}

InputRemap::InputRemap(const Settings& settings) {
    const Settings defaults;
    for (size_t k = 0; k < keyTo.size(); ++k)
        keyTo[k] = static_cast<uint8_t>(k);
    for (uint8_t b = 0; b < PadButtonCount; ++b)
        buttonTo[b] = b;
    // A moved action's default no longer does it; then every bound code does
    // its action (a swapped default included).
    for (size_t i = 0; i < GameKeyActionCount; ++i) {
        if (settings.keyBindings[i] != defaults.keyBindings[i]) keyTo[defaults.keyBindings[i]] = 0;
    }
    for (size_t i = 0; i < PadActionCount; ++i) {
        // The range checks on button codes protect the 12-entry buttonTo; keyTo has 256 entries,
        // so a uint8_t key code cannot miss it.
        if (settings.padBindings[i] != defaults.padBindings[i] &&
            defaults.padBindings[i] < PadButtonCount)
            buttonTo[defaults.padBindings[i]] = 0xFF;
    }
    // This has to be a separate pass after the clearing ones. If the actions with defaults 0 and 1
    // are swapped, both entries are cleared first, then set to buttonTo[1] = 0 and buttonTo[0] =
    // 1; in a single loop the second action's clearing would wipe the first one's new entry.
    for (size_t i = 0; i < GameKeyActionCount; ++i) {
        if (settings.keyBindings[i] != defaults.keyBindings[i]) {
            keyTo[settings.keyBindings[i]] = defaults.keyBindings[i];
            identity = false;
        }
    }
    for (size_t i = 0; i < PadActionCount; ++i) {
        if (settings.padBindings[i] != defaults.padBindings[i] &&
            settings.padBindings[i] < PadButtonCount) {
            buttonTo[settings.padBindings[i]] = defaults.padBindings[i];
            identity = false;
        }
    }
    mouseKeys = settings.keyboardPointer;
    mouseKeyCodes = {settings.keyBindings[static_cast<size_t>(KeyAction::Walk)],
                     settings.keyBindings[static_cast<size_t>(KeyAction::Throw)],
                     settings.keyBindings[static_cast<size_t>(KeyAction::Run)]};
}

void InputRemap::MouseKeys(KeyTable& keys, std::array<bool, 3>& buttons) const {
    if (!mouseKeys) return;
    // Buttons are only ever set here, so one already held on the mouse stays held. The key is
    // zeroed whether pressed or not.
    for (size_t b = 0; b < mouseKeyCodes.size(); ++b) {
        uint8_t& key = keys[mouseKeyCodes[b]];
        if (key & 0x80) buttons[b] = true;
        key = 0;
    }
}

void InputRemap::Keys(KeyTable& keys) const {
    if (identity) return;
    // A fresh table is needed because translating in place could overwrite a key before it is
    // read, as with two swapped keys.
    KeyTable game{};
    for (size_t k = 1; k < keys.size(); ++k) {
        if (keys[k] && keyTo[k]) game[keyTo[k]] |= keys[k];
    }
    keys = game;
}

uint32_t InputRemap::Buttons(uint32_t buttons) const {
    if (identity) return buttons;
    // The mask is 0xFFF, so bits 12 and up pass through untouched while the low 12 are rebuilt
    // from nothing. With buttonTo[1] = 0, an input of 0x2 becomes 0x1.
    uint32_t game = buttons & ~((1u << PadButtonCount) - 1);
    for (uint8_t b = 0; b < PadButtonCount; ++b) {
        // Skipping 0xFF also avoids a shift far beyond the width of the integer.
        if ((buttons >> b & 1) && buttonTo[b] != 0xFF) game |= 1u << buttonTo[b];
    }
    return game;
}

} // namespace torivela
