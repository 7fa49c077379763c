// Title menu entries.
#include "game/TitleMenuItem.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "game/MenuHighlight.h"

namespace torivela {

// Draws one title menu entry with additive blending and pulses its strength while it is
// highlighted. Init takes position and sequence from the spawn parameters, and LoadAnimation
// fetches the shared animation that Finalize hands back to the cache. SetHighlight restarts the
// pulse that Update advances and Draw reads. Without an animation the entry draws nothing and has
// no screen rectangle.
void TitleMenuItem::Init(const SpawnParams* params) {
    layer = 6;
    x = params ? params->x : 0;
    y = params ? params->y : 0;
    sequence = params ? params->kind : 0;
    highlighted = false;
    LoadAnimation();
}

void TitleMenuItem::LoadAnimation() {
    PackArchive* pack = DataPackArchive();
    animation = services.animCache && pack
                    ? services.animCache->LoadFromPack(*pack, AnimationName, true, true)
                    : nullptr;
}

void TitleMenuItem::Finalize() {
    if (animation && services.animCache) services.animCache->Release(animation);
    animation = nullptr;
}

void TitleMenuItem::Update() {
    if (!highlighted) return;
    counter += alphaStep;
    // The turn is found by equality, so the step must land exactly on both ends: from 256 in steps
    // of 4, 64 is reached after 48 updates and 256 after 48 more.
    if (counter == 64 || counter == 256) alphaStep = -alphaStep;
}

void TitleMenuItem::Draw() {
    Display* display = BackBuffer();
    if (!animation || !display) return;
    animation->DrawFrame(*display, x, y, sequence, tick, BlendMode::Add,
                         highlighted ? counter : FullAlpha);
}

void TitleMenuItem::SetHighlight(bool on) {
    highlighted = on;
    if (!on) return;
    counter = 256;
    alphaStep = -4;
    if (!services.objects) return;
    SpawnParams params;
    params.kind = sequence;
    params.x = x;
    params.y = y;
    services.objects->Add(new MenuHighlight, &params);
}

std::optional<Rect> TitleMenuItem::ScreenRect() const {
    const AnimCell* cell = animation ? animation->CellAt(sequence, tick) : nullptr;
    if (!cell) return std::nullopt;
    return cell->GetRect(x, y);
}

} // namespace torivela
