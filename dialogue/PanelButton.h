// PanelButton: a button drawn on a window's panel (the talk window's close
// button). Its owner updates and draws it with the window's offset; it tells
// the owner when it is pressed (code 0) and clicked (code 1).
#pragma once

#include "framework/GameObject.h"

#include <cstdint>

namespace torivela {

class Animation;
class Surface;

enum ButtonState : int32_t {
    ButtonUp = 0,
    ButtonPressedOn = 1,  // pressed with the pointer on it
    ButtonPressedOff = 2, // pressed with the pointer off it
};

class PanelButton : public GameObject {
public:
    // kind: the sequence of "Button.ani"; x, y: position relative to the
    // owner's top-left corner; owner: the owning object.
    void Init(const SpawnParams* params) override;
    void Finalize() override;

    // Follows the left mouse button with the owner's corner at (ox, oy).
    void ButtonUpdate(int32_t ox, int32_t oy);
    void ButtonDraw(Surface& target, int32_t ox, int32_t oy) const;
    // Whether the pointer is on an opaque pixel of the button.
    bool PointerOn(int32_t ox, int32_t oy) const;

    int32_t State() const { return buttonState; }

private:
    Animation* animation = nullptr;
    int32_t buttonState = ButtonUp;
};

} // namespace torivela
