// The script's cut-in picture.
#include "battle/CutIn.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"

namespace torivela {

namespace {

// Loads up to two animations from the data pack and blends them at the screen centre, with one
// counter serving as both the clock and the opacity of the fade. Update raises the counter while
// fading in and lowers it while fading out, and Draw reads it. Dismiss only switches the state and
// leaves the rest to later updates. Finalize gives both animations back to the cache.
enum CutInState : int32_t { FadingIn = 0, Shown = 1, FadingOut = 2 };
constexpr int32_t FadeStep = 16;

Animation* LoadAnimation(const void* name) {
    PackArchive* pack = DataPackArchive();
    if (!name || !pack || !services.animCache) return nullptr;
    return services.animCache->LoadFromPack(*pack, static_cast<const char*>(name), false, true);
}

void ReleaseAnimation(Animation*& animation) {
    if (animation && services.animCache) services.animCache->Release(animation);
    animation = nullptr;
}

} // namespace

void CutIn::Init(const SpawnParams* params) {
    layer = 5;
    x = 320;
    y = 240;
    picture = LoadAnimation(params ? params->source : nullptr);
    glow = LoadAnimation(params ? params->name : nullptr);
}

void CutIn::Finalize() {
    ReleaseAnimation(picture);
    ReleaseAnimation(glow);
    ForgetIfNamed(wellKnown.cutIn, this);
}

void CutIn::Update() {
    if (state == FadingIn) {
        counter += FadeStep;
        // The equality test needs FadeStep to divide 256: counting from 0, the sixteenth update
        // lands on it exactly.
        if (counter == 256) state = Shown;
    } else if (state == FadingOut) {
        counter -= FadeStep;
        // Dismissed before its first update the count starts at 0 and would
        // never meet 0 again.
        if (counter <= 0) Kill();
    }
}

void CutIn::Draw() {
    Display* display = BackBuffer();
    if (!display) return;
    const bool shown = state == Shown;
    if (glow) glow->DrawFrame(*display, x, y, 0, 0, BlendMode::Add, shown ? FullAlpha : counter);
    if (picture) {
        picture->DrawFrame(*display, x, y, 0, 0, shown ? BlendMode::Copy : BlendMode::Alpha,
                           shown ? FullAlpha : counter);
    }
}

void CutIn::Dismiss() {
    // The counter is kept, so a picture dismissed at 96 on its way in fades from 96 and ends six
    // updates later.
    state = FadingOut;
}

} // namespace torivela
