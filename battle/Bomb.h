// Bomb: a thrown bomb that flies in an arc, bounces a drawn number of times
// (or lies on a long fuse), trails smoke and bursts into an Explosion that
// damages every character nearby.
#pragma once

#include "battle/BattleSprite.h"

namespace torivela {

class ShadowMark;

class Bomb : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Bomb.ani";

    // Reads x, y, z, angle, speed, value (the vertical speed) and owner (the
    // throwing Character). Draws the number of ground contacts before it bursts.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    void Kill() override;
    // Forgets the shadow when it is finalized first.
    void Notify(int32_t code, GameObject* sender) override;

    // Ground contacts left before the burst (the base counter field).
    int32_t ContactsLeft() const { return counter; }
    const ShadowMark* Shadow() const { return shadow; }

private:
    void Burst();

    ShadowMark* shadow = nullptr;
};

} // namespace torivela
