// Taking the per-frame input snapshot.
#include "framework/InputSnapshot.h"

#include "input/InputSystem.h"

namespace torivela {

// Copies the input system's buttons, keys, mouse and wheel into one shared object that keeps its
// values until the next Take.
InputSnapshot inputSnapshot;

void InputSnapshot::Take(InputSystem* input) {
    // Without input the previous position is zeroed too, so a next real reading at (5, 0) counts
    // as movement.
    if (!input) {
        *this = InputSnapshot{};
        return;
    }
    padPressed = input->GetButtons();
    padHeld = input->GetHeldButtons();
    padDirections = input->ReadPadDirections();
    input->GetKeys(keys, 32);
    input->ReadMouse(mouseX, mouseY, mouseButton[0], mouseButton[1], mouseButton[2]);
    wheel = input->Wheel();
    mouseMoved = (mouseX != previousMouseX || mouseY != previousMouseY) ? 1 : 0;
    if (mouseMoved) {
        previousMouseX = mouseX;
        previousMouseY = mouseY;
    }
}

} // namespace torivela
