// The rows of the options panel over the settings: what each row is called
// and shows in either language, and how a step or an activation changes it.
// Numbers stop at their ends; choices and switches wrap around.
#pragma once

#include "framework/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace torivela {

enum class SettingRow : int32_t {
    Language = 0,
    MusicVolume,
    EffectsVolume,
    FullScreen,
    WholeMultiples,
    TextSpeed,
    AutoAdvance,
    PauseInactive,
    SwapMouseButtons,
    PointerSpeed,
    WalkButton, // the controller's buttons, then the keys (Controls.h's order)
    RunButton,
    ThrowButton,
    OptionsButton,
    PageKey,
    SkipKey,
    ScreenshotKey,
    DebugKey,
    OptionsKey,
    WalkKey, // the keys standing in for the mouse's buttons (with the keyboard pointer)
    ThrowKey,
    RunKey,
    ResetControls,
    ResetAll,
    // Access
    PointerSize,
    HighContrastBox,
    PlayerMarker,
    ReadAloud,
    SpeechRate,
    Captions,
    ToggleWalk,
    ToggleRun,
    AimAssist,
    LargeText,
    KeyboardPointer,
};
inline constexpr int32_t SettingRowCount = 35;

// The languages the panel offers, in their order.
inline constexpr std::string_view PanelLanguages[] = {"en", "ja"};

// Fixed words of the panel.
enum class PanelWord { Title, NextStart, Missing, Fetching, Help };

// Texts are Shift-JIS, as the dialogue fonts read them.
std::string RowLabel(SettingRow row, bool japanese);
std::string RowValue(SettingRow row, const Settings& settings, bool japanese);
const char* PanelText(PanelWord word, bool japanese);

// Steps the row by -1 or +1, or activates it with 0 (a switch or a choice
// moves on, a reset row resets). True when anything changed.
bool ChangeRow(SettingRow row, int32_t step, Settings& settings);

// The controls' part of the settings (the bindings too) back to the defaults.
void ResetControls(Settings& settings);

} // namespace torivela
