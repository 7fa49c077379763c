// The bot's visit to the options panel, one input per frame and a frame of
// nothing after each so that every press is a new one.
#include "app/PanelTour.h"

#include "dialogue/OptionsPanel.h"
#include "framework/SettingRows.h"
#include "input/ControllerPointer.h"
#include "input/ScanCodes.h"

#include <algorithm>

namespace torivela {

namespace {

// The controller's Start button (button 8).
constexpr uint32_t StartButton = 1u << 7;

bool ResetRow(int32_t row) {
    return row == static_cast<int32_t>(SettingRow::ResetControls) ||
           row == static_cast<int32_t>(SettingRow::ResetAll);
}

// Rows that start at their lowest value are stepped up instead of down.
bool StepsUp(int32_t row) {
    return row == static_cast<int32_t>(SettingRow::PointerSize);
}

} // namespace

void PanelTour::Frame(HeadlessInput& input, bool inStage, bool panelOpen) {
    if (step == Finished) return;
    if (step == 0) {
        stageFrames = inStage ? stageFrames + 1 : 0;
        if (stageFrames < StageFramesFirst) return;
    }
    // Even frames act, odd ones let go; the actions: open, one per row (and
    // for the controller a step down after each), close.
    // The player's hand leaves the stick: the pointer stays where it was.
    if (controller) {
        input.joystick.x = input.joystick.y = 0;
        input.joystick.stickX = input.joystick.stickY = 0;
    }
    const int32_t frame = step++;
    const int32_t perRow = controller ? 2 : 1;
    const int32_t actions = 2 + SettingRowCount * perRow;
    if (frame % 2 == 1) {
        input.keys.fill(0);
        input.mouse.buttons = {false, false, false};
        input.joystick.buttons = 0;
        input.joystick.dpad = 0;
        if (frame / 2 == actions - 1 && !panelOpen) step = Finished;
        return;
    }
    const int32_t action = frame / 2;
    if (action >= actions) {
        step = Finished;
        return;
    }
    if (controller)
        ControllerStep(input, action);
    else
        MouseStep(input, action);
}

void PanelTour::MouseStep(HeadlessInput& input, int32_t action) {
    if (action == 0) {
        input.keys[scan::F1] = 0x80;
        return;
    }
    const int32_t row = action - 1;
    if (row >= SettingRowCount) { // a click outside closes the panel
        input.mouse.x = 8;
        input.mouse.y = 8;
        input.mouse.buttons[0] = true;
        return;
    }
    input.mouse.x = ResetRow(row)  ? OptionsPanel::LessX + 60
                    : StepsUp(row) ? OptionsPanel::MoreX + 8
                                   : OptionsPanel::LessX + 8;
    // The list scrolls one row as each of its lowest shown rows is clicked.
    const int32_t hidden =
        std::max(0, std::min(row + 1, SettingRowCount) - OptionsPanel::VisibleRows);
    input.mouse.y = OptionsPanel::RowCentreY(row - hidden);
    input.mouse.buttons[0] = true;
}

void PanelTour::ControllerStep(HeadlessInput& input, int32_t action) {
    input.joystickPresent = true;
    if (action == 0) {
        input.joystick.buttons = StartButton;
        return;
    }
    const int32_t index = action - 1;
    if (index >= SettingRowCount * 2) {
        input.joystick.buttons = pad::B;
        return;
    }
    const int32_t row = index / 2;
    if (index % 2 == 1)
        input.joystick.dpad = pad::Down;
    else if (ResetRow(row))
        input.joystick.buttons = pad::A;
    else
        input.joystick.dpad = StepsUp(row) ? pad::Right : pad::Left;
}

} // namespace torivela
