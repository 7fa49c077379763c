// Plays the autoplay bot through the game controller instead of the mouse: the
// left stick steers the pointer to where the bot points, and the bot's left,
// right and middle buttons become A, X and B, a press waiting until the
// pointer is on its target (or a short while has passed).
#pragma once

#include "input/ControllerPointer.h"
#include "platform/headless/HeadlessInput.h"

#include <array>

namespace torivela {

class ControllerBotDriver {
public:
    // Turns the mouse the bot set this frame into controller input.
    void Frame(HeadlessInput& input, const ControllerPointer& pointer);

private:
    enum class Press { Idle, Waiting, Down, Held };
    std::array<Press, 3> presses{Press::Idle, Press::Idle, Press::Idle};
    std::array<int32_t, 3> waited{};
};

} // namespace torivela
