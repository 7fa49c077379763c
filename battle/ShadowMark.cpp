// The ground shadow under characters and bombs.
#include "battle/ShadowMark.h"

#include "battle/BattleAssets.h"
#include "blit/BlendMode.h"

#include <algorithm>

namespace torivela {

void ShadowMark::Init(const SpawnParams* params) {
    layer = 1;
    owner = params ? params->owner : nullptr;
    if (const auto* o = static_cast<const GameObject*>(owner)) {
        x = o->x;
        y = o->y;
    }
    LoadSprite(AnimationName);
}

void ShadowMark::Finalize() {
    if (auto* o = static_cast<GameObject*>(owner)) o->Notify(FollowerGone, this);
    owner = nullptr;
    BattleSprite::Finalize();
}

// A killed shadow may outlive its owner until the next purge: it then no
// longer looks at it.
void ShadowMark::Update() {
    const auto* o = static_cast<const GameObject*>(owner);
    if (dead || !o) return;
    x = o->x;
    y = o->y;
}

int32_t ShadowMark::Strength() const {
    const auto* o = static_cast<const GameObject*>(owner);
    if (dead || !o) return 0;
    return std::max(FullAlpha - (o->z >> 8), 0);
}

void ShadowMark::Draw() {
    if (dead) return;
    DrawObjectFrame(*this, BlendMode::Subtract, Strength());
}

} // namespace torivela
