// The burst of after-images of a newly highlighted menu item.
#include "game/MenuHighlight.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "game/MenuAfterimage.h"
#include "game/TitleMenuItem.h"

namespace torivela {

// Turns one highlighted item into a short stream of fading copies. Each update spawns two
// MenuAfterimage objects, which fade and end on their own, then narrows and shifts the next pair.
// The animation taken here is held until Finalize but not drawn by this object.
void MenuHighlight::Init(const SpawnParams* params) {
    layer = 6;
    x = params ? params->x : 0;
    y = params ? params->y : 0;
    sequence = params ? params->kind : 0;
    shrink = 32;
    spread = 528;
    divisor = 528;
    PackArchive* pack = DataPackArchive();
    animation =
        services.animCache && pack
            ? services.animCache->LoadFromPack(*pack, TitleMenuItem::AnimationName, true, true)
            : nullptr;
}

void MenuHighlight::Finalize() {
    if (animation && services.animCache) services.animCache->Release(animation);
    animation = nullptr;
}

void MenuHighlight::Update() {
    // The pair stands 160 - offset pixels either side of x: 0 at first (528 * 160 / 528 = 160),
    // then 10 (496 * 160 / 528 = 150, rounded down).
    const int32_t offset = spread * 160 / divisor;
    if (services.objects) {
        SpawnParams params;
        params.y = y;
        params.style = sequence;
        params.extra[0] = tick;
        params.extra[1] = BlendMode::Add;
        params.extra[2] = 32;
        params.extra[3] = -4;
        // Width falls from 32 * 8 = 256, full size, to 2 * 8 = 16; height stays at 256.
        params.extra[4] = shrink * 8;
        params.extra[5] = 256;
        params.value = DataPack;
        params.source = TitleMenuItem::AnimationName;
        params.x = x - offset + 160;
        services.objects->Add(new MenuAfterimage, &params);
        params.x = x + offset - 160;
        services.objects->Add(new MenuAfterimage, &params);
    }
    spread -= shrink;
    const int32_t before = shrink;
    shrink -= 2;
    // Tests the value this update used, so the pair for shrink 2 is still sent.
    if (before == 2) Kill();
}

} // namespace torivela
