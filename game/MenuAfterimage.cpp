// Fading after-images of the title menu.
#include "game/MenuAfterimage.h"

#include "anim/AnimCache.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ScreenCapture.h"
#include "resource/PackArchive.h"

namespace torivela {

// Paints one frame of an animation, stretched separately in width and height, with a strength that
// drops until the object kills itself. Init copies the spawn values and takes the animation from
// the cache, Finalize gives it back, and Draw repeats the same frame while Update changes only the
// strength.
void MenuAfterimage::Init(const SpawnParams* params) {
    layer = 6;
    if (!params) return;
    x = params->x;
    y = params->y;
    sequence = params->style;
    tick = params->extra[0];
    blendMode = params->extra[1];
    alpha = params->extra[2];
    alphaStep = params->extra[3];
    scaleX = params->extra[4];
    scaleY = params->extra[5];
    const auto* name = static_cast<const char*>(params->source);
    // The range test guards the index into services.packs; an unknown number leaves the animation
    // null, which Draw and Finalize accept.
    const bool knownPack = params->value >= 0 && params->value < 3;
    PackArchive* pack = knownPack ? services.packs[params->value].get() : nullptr;
    if (name && pack && services.animCache)
        animation = services.animCache->LoadFromPack(*pack, name, false, true);
}

void MenuAfterimage::Finalize() {
    if (animation && services.animCache) services.animCache->Release(animation);
    animation = nullptr;
}

void MenuAfterimage::Update() {
    // Only a negative step ends the image: from 32 by -4, the eighth update reaches 0.
    alpha += alphaStep;
    if (alpha <= 0) Kill();
}

void MenuAfterimage::Draw() {
    Display* display = BackBuffer();
    if (!animation || !display) return;
    animation->DrawFrameScaled(*display, x, y, scaleX, scaleY, sequence, tick, blendMode, alpha);
}

} // namespace torivela
