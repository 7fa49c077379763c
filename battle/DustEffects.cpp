// Smoke puffs and ground ripples.
#include "battle/DustEffects.h"

#include "battle/BattleAssets.h"
#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

namespace torivela {

namespace {

// Plays two one-shot dust sprites, each ending when its tick reaches the length of its sequence.
// Smoke also moves, along its angle at a falling speed and vertically by a rise that gravity
// reduces on each update. SpawnSmokePuff draws the random values for one puff and hands it to the
// object manager.
constexpr int32_t SmokeGravity = 32;
constexpr int32_t SmokeDrag = 32;
constexpr int32_t DustAlpha = 128;

} // namespace

void Smoke::Init(const SpawnParams* params) {
    if (params) {
        TakeMotion(*params);
        aux2 = params->value;
    }
    LoadSprite(AnimationName);
}

void Smoke::Update() {
    const MathTables& maths = Maths();
    x += (maths.cosine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    y += (maths.sine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    // The height takes the old rise before gravity acts: a rise of 64 lifts the puff by 64, 32 and
    // 0, then it sinks by 32.
    z += aux2;
    aux2 -= SmokeGravity;
    if (speed > 0) {
        speed -= SmokeDrag;
        if (speed < 0) speed = 0;
    }
    if (++tick >= SequenceLength()) Kill();
}

void Smoke::Draw() {
    DrawObjectFrame(*this, BlendMode::Add, DustAlpha);
}

void Ripple::Init(const SpawnParams* params) {
    layer = 1;
    if (params) {
        x = params->x;
        y = params->y;
        z = params->z;
    }
    LoadSprite(AnimationName);
}

void Ripple::Update() {
    if (++tick >= SequenceLength()) Kill();
}

void Ripple::Draw() {
    DrawObjectFrame(*this, BlendMode::Add, DustAlpha);
}

void SpawnSmokePuff(int32_t x, int32_t y, int32_t z) {
    SpawnParams params;
    params.x = (DrawRandom() & 4095) + x - 2048;
    params.y = (DrawRandom() & 4095) + y - 2048;
    params.z = z;
    params.speed = (DrawRandom() & 511) + 256;
    params.angle = DrawRandom() & 255;
    params.value = DrawRandom() & 255;
    // The draws above happen even without an object manager, so the random sequence advances by
    // the same five.
    if (services.objects) services.objects->Add(new Smoke, &params);
}

} // namespace torivela
