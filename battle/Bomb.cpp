// Thrown bombs: flight, bounces, fuse and burst.
#include "battle/Bomb.h"

#include "battle/BattleAssets.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "battle/DustEffects.h"
#include "battle/Explosion.h"
#include "battle/ShadowMark.h"
#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

namespace torivela {

namespace {

constexpr int32_t Gravity = 32;
constexpr int32_t RestingBounce = 128; // a bounce weaker than this ends on the ground
constexpr int32_t BounceDrag = 128;
constexpr int32_t TrailRise = 4096;

// Ground contacts before the burst: 1/8 of bombs get a long fuse of 64-127,
// the rest mostly 1, sometimes 2 or 3. Every test takes its own draw.
int32_t DrawContacts() {
    if ((DrawRandom() & 7) == 0) return (DrawRandom() & 63) + 64;
    if ((DrawRandom() & 7) != 0) return 1;
    if ((DrawRandom() & 3) != 0) return 2;
    return 3;
}

} // namespace

void Bomb::Init(const SpawnParams* params) {
    if (params) {
        TakeMotion(*params);
        aux2 = params->value;
        owner = params->owner;
    }
    LoadSprite(AnimationName);
    counter = DrawContacts();
    SpawnParams shadowParams;
    shadowParams.owner = this;
    if (services.objects)
        shadow = static_cast<ShadowMark*>(services.objects->Add(new ShadowMark, &shadowParams));
}

// The shadow and the bomb may be freed in either order (layers are cleared
// one by one): whichever goes first unlinks itself from the other.
void Bomb::Finalize() {
    if (shadow) shadow->owner = nullptr;
    shadow = nullptr;
    BattleSprite::Finalize();
}

void Bomb::Notify(int32_t code, GameObject* sender) {
    if (code == FollowerGone && sender == shadow) shadow = nullptr;
}

void Bomb::Update() {
    const MathTables& maths = Maths();
    x += (maths.cosine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    y += (maths.sine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    z += aux2;
    aux2 -= Gravity;

    if (z <= 0) {
        if (--counter == 0) {
            Burst();
        } else {
            aux2 = -(aux2 / 2);
            if (aux2 < RestingBounce) {
                aux2 = 0;
                z = 0;
            }
            z += aux2;
            speed -= BounceDrag;
            if (speed < 0) speed = 0;
        }
    }

    if (++tick >= SequenceLength()) tick = 0;

    if ((DrawRandom() & 3) == 0) SpawnSmokePuff(x, y, z + TrailRise);
}

void Bomb::Burst() {
    if (services.objects) {
        SpawnParams params;
        params.x = x;
        params.y = y;
        services.objects->Add(new Explosion, &params);
    }
    auto* thrower = static_cast<Character*>(owner);
    for (Character* c = battle.characters.First(); c; c = battle.characters.Next())
        c->Damage(thrower, x, y);
    Kill();
}

void Bomb::Draw() {
    DrawObjectFrame(*this, BlendMode::Copy, FullAlpha);
}

void Bomb::Kill() {
    if (shadow) shadow->Kill();
    dead = 1;
}

} // namespace torivela
