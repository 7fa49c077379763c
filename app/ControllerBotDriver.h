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
    // Gives the bot back the mouse it set last frame (the bot changes only
    // what it needs); call before the bot's frame.
    void RestoreBotMouse(HeadlessInput& input) const { input.mouse = botMouse; }
    // Turns the mouse the bot set this frame into controller input.
    void Frame(HeadlessInput& input, const ControllerPointer& pointer);

private:
    enum class Press { Idle, Waiting, Down, Held };
    MouseReading botMouse;
    std::array<Press, 3> presses{Press::Idle, Press::Idle, Press::Idle};
    std::array<int32_t, 3> waited{};
};

} // namespace torivela
