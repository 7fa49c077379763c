// Loading and releasing a battle object's animation.
#include "battle/BattleSprite.h"

#include "battle/BattleAssets.h"

namespace torivela {

// Keeps one borrowed animation in resource, swapped by LoadSprite and given back by Finalize.
void BattleSprite::Finalize() {
    auto* animation = static_cast<Animation*>(resource);
    ReleaseBattleAnimation(animation);
    resource = nullptr;
}

void BattleSprite::LoadSprite(const char* name) {
    auto* old = static_cast<Animation*>(resource);
    // Released before the load, so a missing new name leaves no old picture.
    ReleaseBattleAnimation(old);
    resource = LoadBattleAnimation(name);
}

int32_t BattleSprite::SequenceLength() const {
    return SequenceTicks(Sprite(), sequence);
}

} // namespace torivela
