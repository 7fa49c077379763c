// Explosion: the burst of a bomb, which shakes the field, throws 32 Sparks and
// sounds "Explosion.wav"; and the Spark, a glowing fragment that slows down,
// rises and burns out.
#pragma once

#include "battle/BattleSprite.h"

namespace torivela {

class Explosion : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Explosion.ani";
    static constexpr int32_t SparkCount = 32;

    // Reads x, y.
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;
};

class Spark : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Spark.ani";

    // Reads x, y, z, angle, speed; starts 8 pixels out from (x, y).
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;

    // The tick shown: the animation runs from start to end as the spark slows.
    int32_t ShownTick() const;
};

} // namespace torivela
