// The panel button's pointer tracking and drawing.
#include "dialogue/PanelButton.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "input/InputSystem.h"
#include "resource/PackArchive.h"

namespace torivela {

namespace {

// The button's screen position: its place plus the owner's offset, which comes
// from a script's rectangle; false when that lies beyond 32 bits.
bool ScreenPlace(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t& bx, int32_t& by) {
    // Added in 64 bits because overflow of a signed 32-bit sum is undefined. Casting back changes
    // a value that does not fit, which the comparison detects; bx and by are then left untouched.
    const int64_t wideX = int64_t{x} + ox;
    const int64_t wideY = int64_t{y} + oy;
    if (wideX != static_cast<int32_t>(wideX) || wideY != static_cast<int32_t>(wideY)) return false;
    bx = static_cast<int32_t>(wideX);
    by = static_cast<int32_t>(wideY);
    return true;
}

} // namespace

void PanelButton::Init(const SpawnParams* params) {
    layer = 6;
    sequence = params->kind;
    x = params->x;
    y = params->y;
    owner = params->owner;
    buttonState = ButtonUp;
    // When the cache, the pack or the animation is missing, the pointer stays null: PointerOn is
    // then false and ButtonDraw draws nothing.
    PackArchive* data = services.packs[DataPack].get();
    if (services.animCache && data)
        animation = services.animCache->LoadFromPack(*data, "Button.ani", false, true);
    resource = animation;
}

void PanelButton::Finalize() {
    if (animation && services.animCache) services.animCache->Release(animation);
    animation = nullptr;
    resource = nullptr;
}

bool PanelButton::PointerOn(int32_t ox, int32_t oy) const {
    // Cell 0 is tested even while the pressed picture, frame 1, is showing, so the area that
    // reacts does not change during a press.
    const AnimCell* cell = animation ? animation->CellAt(sequence, 0) : nullptr;
    int32_t bx = 0, by = 0;
    if (!cell || !ScreenPlace(x, y, ox, oy, bx, by)) return false;
    const Rect r = cell->GetRect(bx, by);
    const int32_t mx = inputSnapshot.mouseX;
    const int32_t my = inputSnapshot.mouseY;
    return mx >= r.left && mx < r.right && my >= r.top && my < r.bottom &&
           cell->HitTest(mx - bx, my - by);
}

void PanelButton::ButtonUpdate(int32_t ox, int32_t oy) {
    const uint8_t left = inputSnapshot.mouseButton[0];
    auto* ownerObject = static_cast<GameObject*>(owner);
    if (buttonState == ButtonUp) {
        // A press has to begin on the button. One that begins elsewhere and slides onto it leaves
        // the state up and never clicks.
        if ((left & MousePressed) && PointerOn(ox, oy)) {
            buttonState = ButtonPressedOn;
            if (ownerObject) ownerObject->Notify(0, this);
        }
        return;
    }
    if (left & MouseReleased) {
        // The state is reset after the call, so the owner's handler still sees the pressed state.
        // It must not delete the button, whose member is written next.
        if (PointerOn(ox, oy) && ownerObject) ownerObject->Notify(1, this);
        buttonState = ButtonUp;
    } else {
        buttonState = PointerOn(ox, oy) ? ButtonPressedOn : ButtonPressedOff;
    }
}

void PanelButton::ButtonDraw(Surface& target, int32_t ox, int32_t oy) const {
    int32_t bx = 0, by = 0;
    if (!animation || !ScreenPlace(x, y, ox, oy, bx, by)) return;
    animation->DrawFrame(target, bx, by, sequence, buttonState == ButtonPressedOn ? 1 : 0,
                         BlendMode::Copy, FullAlpha);
}

} // namespace torivela
