// Rebinding: which controller button or key does each of the game's
// rebindable actions. A button or key serves one action at most: binding one
// that another action holds swaps the two, so no action is ever left without
// one. The game itself always reads the default buttons and keys: the live
// devices are translated to them before a frame is latched and recorded, so a
// recording holds the game's input and replays the same under any bindings.
#pragma once

#include "framework/Settings.h"
#include "platform/InputBackend.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torivela {

enum class PadAction : int32_t { Walk = 0, Run, Throw, Options };
// Walk, Throw and Run are the keys that stand in for the mouse's left, right
// and middle buttons while the keyboard pointer is on.
enum class KeyAction : int32_t { TurnPage = 0, Skip, Screenshot, Debug, Options, Walk, Throw, Run };
// The actions before Walk are the game's own keys, which the remap translates.
inline constexpr size_t GameKeyActionCount = 5;

// Controller buttons 1-12 as JoystickReading::buttons numbers them.
inline constexpr uint8_t PadButtonCount = 12;

// Names as the settings file writes them ("a", "start"; "return", "f1"),
// and as the panel shows them; empty for a button or key that is not offered.
std::string_view PadButtonName(uint8_t button);
std::string_view PadButtonLabel(uint8_t button);
std::optional<uint8_t> PadButtonNamed(std::string_view name);
std::string_view KeyName(uint8_t code);
std::string_view KeyLabel(uint8_t code);
std::optional<uint8_t> KeyNamed(std::string_view name);

// Binds an action, swapping with the action that held the button or key.
void BindPad(Settings& settings, PadAction action, uint8_t button);
void BindKey(Settings& settings, KeyAction action, uint8_t code);
// Moves an action to the next (+1) or previous (-1) offered button or key.
void StepPad(Settings& settings, PadAction action, int32_t step);
void StepKey(Settings& settings, KeyAction action, int32_t step);

// How the live devices map onto the game's input under the bindings.
class InputRemap {
public:
    explicit InputRemap(const Settings& settings = {});
    // True with the default bindings: the devices pass through unchanged.
    bool Identity() const { return identity; }
    void Keys(KeyTable& keys) const;
    uint32_t Buttons(uint32_t buttons) const;
    // With the keyboard pointer on, the keys bound to walk, throw and run
    // press the mouse's left, right and middle buttons and are taken out of
    // the table (a physical table, before Keys). Off: nothing changes.
    void MouseKeys(KeyTable& keys, std::array<bool, 3>& buttons) const;

private:
    std::array<uint8_t, 256> keyTo{};               // physical code -> game code, 0 none
    std::array<uint8_t, PadButtonCount> buttonTo{}; // physical button -> game button, 0xFF none
    bool identity = true;
    bool mouseKeys = false;
    std::array<uint8_t, 3> mouseKeyCodes{}; // left, right, middle
};

} // namespace torivela
