// Explosions and their sparks.
#include "battle/Explosion.h"

#include "battle/BattleAssets.h"
#include "battle/BattleField.h"
#include "battle/BattleState.h"
#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/GameServices.h"
#include "framework/GameSound.h"
#include "framework/ObjectManager.h"

#include <cstdint>

namespace torivela {

namespace {

// Sets off a burst in one go: Explosion's Init loads the sprite, shakes the field if there is one,
// scatters sparks in random directions and plays the sound, after which only the animation runs.
// Each spark flies along its angle until drag has used up its speed, which also drives its climb
// and the tick it shows.
constexpr int32_t SparkHeight = 8192;
constexpr int32_t SparkDrag = 32;

} // namespace

void Explosion::Init(const SpawnParams* params) {
    if (params) {
        x = params->x;
        y = params->y;
    }
    LoadSprite(AnimationName);
    if (battle.battleField) battle.battleField->StartShake();
    for (int32_t i = 0; i < SparkCount; ++i) {
        SpawnParams spark;
        spark.x = x;
        spark.y = y;
        spark.z = SparkHeight;
        spark.angle = DrawRandom() & 255;
        // Speeds run from 1024 to 2047, so with a drag of 32 a spark lasts 32 to 64 updates.
        spark.speed = (DrawRandom() & 1023) + 1024;
        if (services.objects) services.objects->Add(new Spark, &spark);
    }
    PlaySharedSound(EffectExplosion);
}

void Explosion::Update() {
    if (++tick >= SequenceLength()) Kill();
}

void Explosion::Draw() {
    DrawObjectFrame(*this, BlendMode::Add, FullAlpha);
}

void Spark::Init(const SpawnParams* params) {
    if (params) {
        TakeMotion(*params);
    }
    LoadSprite(AnimationName);
    const MathTables& maths = Maths();
    const int32_t cosine = maths.cosine[static_cast<size_t>(angle & 255)];
    x += cosine * 8;
    y += maths.sine[static_cast<size_t>(angle & 255)] * 8;
    z += cosine * 8;
    // Keeps the starting speed, against which ShownTick measures how far the spark has slowed.
    counter = speed;
    // Here state is the divisor of the climb, 256 to 511, so the division in Update never meets 0.
    state = (DrawRandom() & 255) + 256;
}

void Spark::Update() {
    const MathTables& maths = Maths();
    x += (maths.cosine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    y += (maths.sine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    z += (speed * 256) / state;
    speed -= SparkDrag;
    if (speed <= 0) Kill();
}

int32_t Spark::ShownTick() const {
    // Sparks start with a positive speed; a spark spawned without one shows
    // its first tick.
    if (counter <= 0) return 0;
    // A spark down from 1024 to 512 shows the middle of its sequence; while speed is above 0 the
    // tick stays below the length.
    return static_cast<int32_t>(int64_t{SequenceLength()} * (counter - speed) / counter);
}

void Spark::Draw() {
    DrawObjectTick(*this, ShownTick(), BlendMode::Add, FullAlpha);
}

} // namespace torivela
