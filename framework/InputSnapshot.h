// The per-frame copy of the input state that scenes and game objects read.
#pragma once

#include "platform/InputBackend.h"

#include <array>
#include <cstdint>

namespace torivela {

class InputSystem;

struct InputSnapshot {
    KeyTable keys{};
    uint32_t padPressed = 0;
    uint32_t padHeld = 0;
    uint32_t padDirections = 0; // the controller's d-pad (bits as padHeld's directions)
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::array<uint8_t, 3> mouseButton{}; // left, right, middle
    int32_t previousMouseX = 0;
    int32_t previousMouseY = 0;
    int32_t mouseMoved = 0;
    int32_t wheel = 0; // notches this frame, up positive

    // Reads the input system (all zero without one).
    void Take(InputSystem* input);
};

extern InputSnapshot inputSnapshot;

} // namespace torivela
