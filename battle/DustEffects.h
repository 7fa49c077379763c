// Dust of the battle field: the Smoke puff that drifts, rises and fades, and
// the Ripple ring a hard landing leaves on the ground.
#pragma once

#include "battle/BattleSprite.h"

namespace torivela {

class Smoke : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Smoke.ani";

    // Reads x, y, z, angle, speed and value (the vertical speed).
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;
};

class Ripple : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Ripple.ani";

    // Reads x, y, z.
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;
};

// Spawns a Smoke puff within 8 pixels of (x, y) at height z, with random
// speed, direction and rise; five draws, in this order: x, y, speed, angle, rise.
void SpawnSmokePuff(int32_t x, int32_t y, int32_t z);

} // namespace torivela
