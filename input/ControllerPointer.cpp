// Steering, snapping and the hand-over between mouse and controller.
#include "input/ControllerPointer.h"

#include "input/ScanCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace torivela {

namespace {

constexpr int32_t StickRange = 32767;
// Pixels per frame at full deflection: from SlowSpeed when the stick is first
// pushed to FastSpeed after RampFrames of holding it.
constexpr double SlowSpeed = 4.0;
constexpr double FastSpeed = 12.0;
constexpr int32_t RampFrames = 30;
constexpr int32_t NudgePixels = 2; // per frame, d-pad without snap points

uint32_t ArrowKeys(const KeyTable* keys) {
    if (!keys) return 0;
    const auto held = [&](uint8_t code) { return ((*keys)[code] & 0x80) != 0; };
    return (held(scan::Up) ? pad::Up : 0) | (held(scan::Down) ? pad::Down : 0) |
           (held(scan::Left) ? pad::Left : 0) | (held(scan::Right) ? pad::Right : 0);
}

} // namespace

MouseReading ControllerPointer::Apply(const MouseReading& mouse, const JoystickReading& device,
                                      const std::vector<PointerSpot>& spots, const KeyTable* keys) {
    // The arrows snap like the d-pad where there are spots, else push the
    // stick all the way over, unless the stick itself is pushed.
    JoystickReading controller = device;
    if (const uint32_t arrows = ArrowKeys(keys)) {
        if (!spots.empty()) {
            controller.dpad |= arrows;
        } else if (std::abs(device.stickX) <= DeadZone && std::abs(device.stickY) <= DeadZone) {
            controller.stickX =
                ((arrows & pad::Right) ? StickRange : 0) - ((arrows & pad::Left) ? StickRange : 0);
            controller.stickY =
                ((arrows & pad::Down) ? StickRange : 0) - ((arrows & pad::Up) ? StickRange : 0);
        }
    }
    // The pointer starts where the mouse is; a moving mouse takes it back.
    const bool mouseMoved = seenMouse && (mouse.x != lastMouseX || mouse.y != lastMouseY);
    if (mouseMoved) controllerOwns = false;
    if (mouseMoved || !seenMouse) {
        x = std::clamp(mouse.x, 0, 639) * Scale;
        y = std::clamp(mouse.y, 0, 479) * Scale;
    }
    seenMouse = true;
    lastMouseX = mouse.x;
    lastMouseY = mouse.y;

    const uint32_t pressed = controller.dpad & ~lastDpad;
    lastDpad = controller.dpad;
    const bool stickOut =
        std::abs(controller.stickX) > DeadZone || std::abs(controller.stickY) > DeadZone;
    if (stickOut || controller.dpad || controller.buttons) controllerOwns = true;
    if (stickOut) {
        Steer(controller);
    } else {
        heldFrames = 0;
    }
    if (!spots.empty()) {
        Snap(pressed, spots);
    } else if (controller.dpad) {
        const int32_t dx =
            (controller.dpad & pad::Right ? 1 : 0) - (controller.dpad & pad::Left ? 1 : 0);
        const int32_t dy =
            (controller.dpad & pad::Down ? 1 : 0) - (controller.dpad & pad::Up ? 1 : 0);
        x = std::clamp(x + dx * NudgePixels * Scale, 0, 639 * Scale);
        y = std::clamp(y + dy * NudgePixels * Scale, 0, 479 * Scale);
    }

    if (!controllerOwns) return mouse;
    MouseReading out = mouse;
    out.x = X();
    out.y = Y();
    out.buttons[0] = mouse.buttons[0] || (controller.buttons & pad::A);
    out.buttons[1] = mouse.buttons[1] || (controller.buttons & (pad::X | pad::RightTrigger));
    out.buttons[2] = mouse.buttons[2] || (controller.buttons & pad::B);
    return out;
}

void ControllerPointer::Steer(const JoystickReading& controller) {
    heldFrames = std::min(heldFrames + 1, RampFrames);
    const double sx = std::clamp(controller.stickX, -StickRange, StickRange);
    const double sy = std::clamp(controller.stickY, -StickRange, StickRange);
    const double length = std::sqrt(sx * sx + sy * sy);
    // Past the dead zone the deflection counts from 0 to 1, squared so that
    // small deflections aim finely.
    const double past = std::clamp((length - DeadZone) / (StickRange - DeadZone), 0.0, 1.0);
    const double top = SlowSpeed + (FastSpeed - SlowSpeed) * heldFrames / RampFrames;
    double speed = past * past * top * Scale;
    if (speedPercent != 100) speed = speed * speedPercent / 100;
    x = std::clamp(x + static_cast<int32_t>(std::lround(speed * sx / length)), 0, 639 * Scale);
    y = std::clamp(y + static_cast<int32_t>(std::lround(speed * sy / length)), 0, 479 * Scale);
}

void ControllerPointer::Snap(uint32_t pressed, const std::vector<PointerSpot>& spots) {
    if (!(pressed & (pad::Up | pad::Down | pad::Left | pad::Right))) return;
    const bool forward = pressed & (pad::Down | pad::Right);
    // The nearest spot is where the pointer is; the d-pad steps from there.
    size_t here = 0;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < spots.size(); ++i) {
        const int64_t dx = spots[i].x - X(), dy = spots[i].y - Y();
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            here = i;
        }
    }
    size_t next = here;
    if (best > 8 * 8) {
        next = here; // off every spot: go to the nearest first
    } else if (forward) {
        next = (here + 1) % spots.size();
    } else {
        next = (here + spots.size() - 1) % spots.size();
    }
    x = spots[next].x * Scale;
    y = spots[next].y * Scale;
}

} // namespace torivela
