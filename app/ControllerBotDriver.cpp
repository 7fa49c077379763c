// Steering by a proportional rule: the stick asks for half the remaining
// distance per frame, so the pointer closes in without overshooting.
#include "app/ControllerBotDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace torivela {

namespace {

constexpr int32_t NearPixels = 6;
constexpr int32_t MaxWaitFrames = 20;
constexpr double TopSpeed = 12.0; // the pointer's fastest pixels per frame
constexpr uint32_t PadButtons[3] = {pad::A, pad::X, pad::B}; // left, right, middle

} // namespace

void ControllerBotDriver::Frame(HeadlessInput& input, const ControllerPointer& pointer) {
    const MouseReading want = input.mouse;
    botMouse = want;
    input.mouse = MouseReading{}; // the mouse itself stays put and unpressed
    JoystickReading controller;
    const int32_t dx = want.x - pointer.X();
    const int32_t dy = want.y - pointer.Y();
    const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (distance >= 1.0) {
        const double speed = std::min(distance / 2, TopSpeed);
        const double past = std::sqrt(speed / TopSpeed);
        const double deflection =
            ControllerPointer::DeadZone + 1 + past * (32767 - ControllerPointer::DeadZone - 1);
        controller.stickX = static_cast<int32_t>(std::lround(deflection * dx / distance));
        controller.stickY = static_cast<int32_t>(std::lround(deflection * dy / distance));
    }
    const bool near = std::abs(dx) <= NearPixels && std::abs(dy) <= NearPixels;
    for (size_t b = 0; b < 3; ++b) {
        Press& press = presses[b];
        switch (press) {
        case Press::Idle:
            if (want.buttons[b]) press = near ? Press::Down : Press::Waiting;
            waited[b] = 0;
            break;
        case Press::Waiting:
            if (near || ++waited[b] > MaxWaitFrames) press = Press::Down;
            break;
        case Press::Down:
        case Press::Held:
            // A press is given for one frame at least, then as long as the bot holds it.
            press = want.buttons[b] ? Press::Held : Press::Idle;
            break;
        }
        if (press == Press::Down || press == Press::Held) controller.buttons |= PadButtons[b];
    }
    input.joystick = controller;
    input.joystickPresent = true;
}

} // namespace torivela
