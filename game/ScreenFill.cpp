// The one-colour screen cover.
#include "game/ScreenFill.h"

#include "display/Display.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"

namespace torivela {

// Covers the screen by clearing the back buffer to one 16-bit colour on every draw. It has no time
// limit: it stays registered in wellKnown.screenFill until another operation, such as a new fade,
// kills it.
void ScreenFill::Init(const SpawnParams* params) {
    layer = ScreenLayer;
    colour = params ? static_cast<uint16_t>(params->colour & 0xFFFF) : 0;
    wellKnown.screenFill = this;
}

void ScreenFill::Finalize() {
    ForgetIfNamed(wellKnown.screenFill, this);
}

void ScreenFill::Draw() {
    if (Display* display = BackBuffer()) display->Clear(colour);
}

void ScreenFill::Kill() {
    wellKnown.screenFill = nullptr;
    GameObject::Kill();
}

} // namespace torivela
