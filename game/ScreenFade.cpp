// The fade of a captured screen in five styles and two directions.
#include "game/ScreenFade.h"

#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"
#include "game/ScreenFill.h"

#include <algorithm>

namespace torivela {

// Fades a still capture of the screen rather than the live scene. Init takes the capture and
// enters the object in wellKnown.transition; Update advances progress by the speed and Draw turns
// it into a colour strength. Draw also marks the end, so the last step is shown before the next
// Update calls Kill, which after a fade-out adds a ScreenFill to keep the screen covered.
void ScreenFade::Init(const SpawnParams* params) {
    layer = ScreenLayer;
    fadeSpeed = params ? params->speed : 0;
    direction = params ? params->value : FadeInDirection;
    style = params ? params->style : 0;
    progress = 0;
    done = false;
    wellKnown.transition = this;
    snapshot = CaptureScreen(false);
}

void ScreenFade::Finalize() {
    snapshot.reset();
    ForgetIfNamed(wellKnown.transition, this);
}

void ScreenFade::Update() {
    if (done)
        Kill();
    else
        progress += fadeSpeed;
}

void ScreenFade::Draw() {
    // Comes before the display and snapshot test so that the fade still ends when nothing can be
    // drawn. The clamp keeps cover within 0 to 256 when the speed does not divide 256: by 100,
    // progress would reach 300.
    if (progress >= 256) {
        progress = 256;
        done = true;
    }
    Display* display = BackBuffer();
    if (!display || !snapshot) return;
    // The strength of the colour that covers the picture: fading in it falls
    // from full to nothing, fading out it rises.
    const int32_t cover = direction == FadeInDirection ? 256 - progress : progress;
    // Fading in at progress 64 gives cover 192 and shown 64, a quarter of the picture's
    // brightness.
    const int32_t shown = 256 - cover;
    if (style == 0) {
        DrawToScreen(*snapshot, BlendMode::Darken, shown);
    } else if (style == 1) {
        DrawToScreen(*snapshot, BlendMode::Brighten, cover);
    } else {
        // Full cover is 256, one more than a colour channel holds.
        const int32_t channel = std::min(cover, 255);
        const uint32_t colour = display->PackRgb(style == 2 ? channel : 0, style == 3 ? channel : 0,
                                                 style == 4 ? channel : 0);
        snapshot->DrawAddColour(colour, *display, 0, 0, &FullScreenRect, BlendMode::Copy,
                                FullAlpha);
    }
}

void ScreenFade::Kill() {
    wellKnown.transition = nullptr;
    if (direction == FadeOutDirection && services.objects) {
        SpawnParams fill;
        const Display* display = BackBuffer();
        fill.colour = style == 0 || !display ? 0 : display->PackRgb(255, 255, 255);
        services.objects->Add(new ScreenFill, &fill);
    }
    GameObject::Kill();
}

} // namespace torivela
