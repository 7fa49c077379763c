// The bot's visit to the options panel (--autoplay-options): once a stage has
// run a while it opens the panel, changes every row once and closes it again,
// through the mouse (F1, clicks on the rows' left arrows, a click outside) or
// the controller (Start, the d-pad, A, B), writing into the frame's input as a
// player's hands would.
#pragma once

#include "platform/headless/HeadlessInput.h"

#include <cstdint>

namespace torivela {

class PanelTour {
public:
    explicit PanelTour(bool controller) : controller(controller) {}

    // One frame: `inStage` whether a stage runs, `panelOpen` whether the panel is.
    void Frame(HeadlessInput& input, bool inStage, bool panelOpen);
    bool Done() const { return step == Finished; }

private:
    static constexpr int32_t StageFramesFirst = 240;
    static constexpr int32_t Finished = -1;
    void MouseStep(HeadlessInput& input, int32_t action);
    void ControllerStep(HeadlessInput& input, int32_t action);

    bool controller;
    int32_t stageFrames = 0;
    int32_t step = 0; // frames of the visit so far
};

} // namespace torivela
