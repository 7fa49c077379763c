// The pointer a game controller steers over the 640 x 480 picture, in place of
// the mouse: the left stick moves it (a dead zone, then speed growing with the
// deflection and with the time the stick is held), A is the left button, B the
// middle one, X or the right trigger the right one. Where the scene offers
// snap points (the title's menu items) the d-pad jumps between them; elsewhere
// it nudges the pointer. The mouse keeps working: whichever moved last owns
// the pointer, and the buttons of both count.
#pragma once

#include "platform/InputBackend.h"

#include <cstdint>
#include <vector>

namespace torivela {

struct PointerSpot {
    int32_t x;
    int32_t y;
};

// Controller buttons as the platform reports them (bit i = button i + 1).
namespace pad {
inline constexpr uint32_t A = 1u << 0;
inline constexpr uint32_t B = 1u << 1;
inline constexpr uint32_t X = 1u << 2;
inline constexpr uint32_t RightTrigger = 1u << 11;
inline constexpr uint32_t Up = 1, Down = 2, Left = 4, Right = 8; // d-pad bits
} // namespace pad

class ControllerPointer {
public:
    // Stick deflection (of 32767) below which the stick counts as centred.
    static constexpr int32_t DeadZone = 8000;

    // This frame's mouse as the game sees it, from the real mouse and the
    // controller (all zero when there is none).
    // With `arrows` (the keyboard pointer) the arrow keys work as the stick
    // held all the way over, or as the d-pad where there are snap points.
    MouseReading Apply(const MouseReading& mouse, const JoystickReading& controller,
                       const std::vector<PointerSpot>& spots, const KeyTable* arrows = nullptr);

    // The stick's speed in percent of the usual (the player's setting).
    void SetSpeedPercent(int32_t percent) { speedPercent = percent; }

    // The controller moved last, so the game draws the pointer itself.
    bool ControllerOwns() const { return controllerOwns; }
    int32_t X() const { return x / Scale; }
    int32_t Y() const { return y / Scale; }

private:
    static constexpr int32_t Scale = 256; // sub-pixel steps
    void Steer(const JoystickReading& controller);
    void Snap(uint32_t pressed, const std::vector<PointerSpot>& spots);

    int32_t x = 320 * Scale;
    int32_t y = 240 * Scale;
    int32_t heldFrames = 0;
    uint32_t lastDpad = 0;
    bool controllerOwns = false;
    int32_t speedPercent = 100;
    bool seenMouse = false;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
};

} // namespace torivela
