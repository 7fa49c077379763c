// The battle objects' animation helpers.
#include "battle/BattleAssets.h"

#include "anim/AnimCache.h"
#include "display/Display.h"
#include "framework/GameObject.h"
#include "framework/GameServices.h"
#include "framework/ScreenCapture.h"

namespace torivela {

// Borrows animations from the shared cache, hands them back, and measures or draws them for the
// battle objects. A holder keeps the pointer in its untyped resource field and returns it through
// ReleaseBattleAnimation; the draw helpers cast that field back to Animation, so it must hold one
// or be null.
Animation* LoadBattleAnimation(const char* name) {
    PackArchive* pack = DataPackArchive();
    if (!name || !pack || !services.animCache) return nullptr;
    return services.animCache->LoadFromPack(*pack, name, false, true);
}

void ReleaseBattleAnimation(Animation*& animation) {
    if (animation && services.animCache) services.animCache->Release(animation);
    // Cleared even when the cache is already gone, so a second call does nothing.
    animation = nullptr;
}

// With a result of 0, callers that wrap on ++tick >= length go back to tick 0 at every update.
int32_t SequenceTicks(const Animation* animation, int32_t sequence) {
    if (!animation || sequence < 0 || static_cast<uint32_t>(sequence) >= animation->SequenceCount())
        return 0;
    return animation->TotalTicks(static_cast<uint32_t>(sequence));
}

void DrawObjectFrame(const GameObject& object, int32_t mode, int32_t alpha) {
    DrawObjectTick(object, object.tick, mode, alpha);
}

void DrawObjectTick(const GameObject& object, int32_t tick, int32_t mode, int32_t alpha) {
    const auto* animation = static_cast<const Animation*>(object.resource);
    Display* display = BackBuffer();
    if (!animation || !display) return;
    animation->DrawFrame(*display, object.screenX, object.screenY, object.sequence, tick, mode,
                         alpha);
}

void DrawObjectFrameScaled(const GameObject& object, int32_t scaleX, int32_t scaleY, int32_t tick,
                           int32_t mode, int32_t alpha) {
    const auto* animation = static_cast<const Animation*>(object.resource);
    Display* display = BackBuffer();
    if (!animation || !display) return;
    animation->DrawFrameScaled(*display, object.screenX, object.screenY, scaleX, scaleY,
                               object.sequence, tick, mode, alpha);
}

} // namespace torivela
