// Characters: set-up, movement, animation, throwing and damage.
#include "battle/Character.h"

#include "anim/Animation.h"
#include "battle/BattleAssets.h"
#include "battle/BattleState.h"
#include "battle/Bomb.h"
#include "battle/DamageCounter.h"
#include "battle/DustEffects.h"
#include "battle/PlayerArrow.h"
#include "battle/ShadowMark.h"
#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "sound/SoundEffect.h"

#include <cstdlib>

namespace torivela {

namespace {

// Drives a character as a state machine: in each Update the facing turns, speed eases toward
// targetSpeed, position and height move, the animation follows, and CheckState then decides
// whether the state ends. Throw and Damage set the state, targets and speeds that later updates
// carry out. Positions and speeds count 256 to the pixel, angles 256 to the circle. Init enters
// the character in battle.characters, through which bursts reach it, and Finalize takes it out.
// This table is indexed by kind; a null voice stays silent.
constexpr Character::KindAssets Assets[Character::KindCount] = {
    {"Baku_ply.ani", nullptr, nullptr},
    {"Baku_nab.ani", "Damage_nab.wav", "Dead_nab.wav"},
    {"Baku_sar.ani", "Damage_sra.wav", "Dead_sra.wav"},
    {"Baku_ama.ani", "Damage_ama.wav", "Dead_ama.wav"},
    {"Baku_kre.ani", "Damage_kre.wav", "Dead_kre.wav"},
    {"Baku_rum.ani", "Damage_rum.wav", "Dead_rum.wav"},
    {"Baku_anj.ani", "Damage_anj.wav", "Dead_anj.wav"},
    {"Baku_mei.ani", "Damage_mei.wav", "Dead_mei.wav"},
    {"Baku_oru.ani", "Damage_oru.wav", "Dead_oru.wav"},
    {"Baku_rio.ani", "Damage_rio.wav", "Dead_rio.wav"},
    {"Baku_ris.ani", "Damage_ris.wav", "Dead_ris.wav"},
    {"Baku_mn1.ani", nullptr, nullptr},
    {"Baku_mn2.ani", nullptr, nullptr},
    {"Baku_mn3.ani", nullptr, nullptr},
    {"Baku_mn4.ani", nullptr, nullptr},
};

// Animation sequences, each followed by its four directions.
constexpr int32_t StandSequence = 0;
constexpr int32_t WalkSequence = 4;
constexpr int32_t ThrowSequence = 8;
constexpr int32_t HitSequence = 12;
constexpr int32_t DeadSequence = 16;

constexpr int32_t SpeedStep = 128;
constexpr int32_t HardChange = 512; // a speed gap beyond this raises dust
constexpr int32_t Gravity = 64;
constexpr int32_t SoftLanding = -512; // a landing at this vertical speed or slower
constexpr int32_t HardLandingPuffs = 4;
constexpr int32_t EdgeStep = 256;
constexpr int32_t ReleaseTick = 8;
constexpr int32_t BombHeight = 4096;
constexpr int32_t HitRange = 64 * 256;
constexpr int32_t BlastRange = 128 * 256;
constexpr int32_t NearMissPush = -2048;
constexpr int32_t HitPush = -1536;
constexpr int32_t DamageNumberSpeed = 2048;

std::unique_ptr<SoundEffect> LoadVoice(const char* name) {
    PackArchive* pack = DataPackArchive();
    if (!name || !pack) return nullptr;
    return std::make_unique<SoundEffect>(*pack, name);
}

// The position reached by moving `pos` by `d` on one axis: when that leaves the
// field, the step shrinks toward 0 by a pixel at a time until one fits; when
// none does, the position stays.
template <typename Fits> int32_t SlideAxis(int32_t pos, int32_t d, Fits fits) {
    // A step of 600 is tried as 600, 344 and 88; the next would be -168, past 0, so the position
    // stays.
    while (d != 0) {
        if (fits(pos + d)) return pos + d;
        if (d > 0) {
            d -= EdgeStep;
            if (d <= 0) return pos;
        } else {
            d += EdgeStep;
            if (d >= 0) return pos;
        }
    }
    return pos;
}

} // namespace

Character::Character() = default;
Character::~Character() = default;

const Character::KindAssets& Character::AssetsOf(int32_t kind) {
    // Kinds come from the script: an unknown one looks like the player's
    // character, silent.
    if (kind < 0 || kind >= KindCount) return Assets[0];
    return Assets[kind];
}

void Character::Init(const SpawnParams* params) {
    SpawnParams none;
    const SpawnParams& p = params ? *params : none;
    hp = FullHp;
    x = p.x;
    y = p.y;
    // A quarter turn: facing toward growing y.
    angle = targetAngle = 64;
    speed = targetSpeed = 0;
    state = Waiting;
    counter = StartWait;
    isPlayer = static_cast<uint32_t>(p.value);
    kind = p.kind;
    if (isPlayer) battle.player = this;
    orders.clear();

    const KindAssets& assets = AssetsOf(kind);
    resource = LoadBattleAnimation(assets.animation);
    damageVoice = LoadVoice(assets.damageVoice);
    deathVoice = LoadVoice(assets.deathVoice);

    SpawnParams follower;
    follower.owner = this;
    if (services.objects) {
        shadow = static_cast<ShadowMark*>(services.objects->Add(new ShadowMark, &follower));
        if (isPlayer)
            arrow = static_cast<PlayerArrow*>(services.objects->Add(new PlayerArrow, &follower));
    }
    battle.characters.PushBack(this);
}

// The shadow and arrow may be freed before or after the character (layers are
// cleared one by one): whichever goes first unlinks itself from the other.
void Character::Finalize() {
    if (shadow) shadow->owner = nullptr;
    if (arrow) arrow->owner = nullptr;
    shadow = nullptr;
    arrow = nullptr;
    orders.clear();
    auto* animation = static_cast<Animation*>(resource);
    ReleaseBattleAnimation(animation);
    resource = nullptr;
    battle.characters.Remove(this);
    // Init lets a later player replace this one, so the pointer is cleared only while it still
    // names this character.
    if (battle.player == this) battle.player = nullptr;
}

void Character::Notify(int32_t code, GameObject* sender) {
    if (code != FollowerGone) return;
    if (sender == shadow) shadow = nullptr;
    if (sender == arrow) arrow = nullptr;
}

void Character::Kill() {
    // The character stays in battle.characters until Finalize, so a burst can still reach it after
    // this; Damage therefore tests the voices before playing them.
    damageVoice.reset();
    deathVoice.reset();
    if (shadow) shadow->Kill();
    if (arrow) arrow->Kill();
    dead = 1;
}

void Character::Draw() {
    DrawObjectFrame(*this, BlendMode::Copy, FullAlpha);
}

void Character::Update() {
    Turn();
    if (z == 0) GroundSpeedAndDust();
    Move();
    VerticalMotion();
    Animate();
    if (!isPlayer && state == Idle) Plan();
    // Last, so that it judges the position Move reached and the tick Animate has just advanced.
    CheckState();
}

int32_t Character::SequenceLength() const {
    return SequenceTicks(Sprite(), sequence);
}

void Character::Turn() {
    // The slower the character, the faster it turns: the rate is 20 at rest and 4 at speed 1024.
    TurnToward(angle, targetAngle & 255, ((1024 - speed) >> 6) + 4);
}

void Character::GroundSpeedAndDust() {
    // On the first update after a hit z is still 0 but aux2 is not: speed is left alone then and
    // in the air, so the push lasts until the landing and braking starts after it.
    if (aux2 == 0) {
        if (speed < targetSpeed) {
            speed += SpeedStep;
            if (speed > targetSpeed) speed = targetSpeed;
        } else if (speed > targetSpeed) {
            speed -= SpeedStep;
            if (speed < targetSpeed) speed = targetSpeed;
        }
    }
    bool considered = std::abs(targetSpeed - speed) > HardChange;
    if (!considered) considered = speed >= RunSpeed && (DrawRandom() & 3) == 0;
    // A hard change gives a puff on about one update in 2, running on one in 8. Each test reached
    // takes a draw, so reordering them shifts the random results that follow.
    if (considered && (DrawRandom() & 1) == 0) SpawnSmokePuff(x, y, 0);
}

void Character::Move() {
    const MathTables& maths = Maths();
    const int32_t dx = (maths.cosine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    const int32_t dy = (maths.sine[static_cast<size_t>(angle & 255)] * speed) >> 8;
    // The axes are tried one after the other, y with the new x, so a character blocked on one
    // still slides along the edge on the other. A negative speed moves it backward.
    x = SlideAxis(x, dx, [this](int32_t nx) { return !IsOffScreen(nx, y); });
    y = SlideAxis(y, dy, [this](int32_t ny) { return !IsOffScreen(x, ny); });
}

void Character::VerticalMotion() {
    if (aux2 == 0 && z == 0) return;
    z += aux2;
    aux2 -= Gravity;
    if (z > 0) return;
    // aux2 already includes this update's gravity. Even the weakest hit from the ground, a lift of
    // 512, lands on update 17 with 512 - 17 * 64 = -576 and raises dust.
    if (aux2 < SoftLanding) {
        for (int32_t i = 0; i < HardLandingPuffs; ++i)
            SpawnSmokePuff(x, y, 0);
        if (services.objects) {
            SpawnParams ripple;
            ripple.x = x;
            ripple.y = y;
            services.objects->Add(new Ripple, &ripple);
        }
    }
    z = aux2 = 0;
}

void Character::Animate() {
    const int32_t d = Direction4(angle & 255);
    switch (state) {
    case Throwing:
        sequence = ThrowSequence + d;
        ++tick;
        break;
    // Hit and Dead leave tick at the 0 that Damage set, so their pose does not advance.
    case Hit:
        sequence = HitSequence + d;
        break;
    case Dead:
        sequence = DeadSequence + d;
        break;
    // KnockedBack comes here too and shows the walk while it slides.
    default:
        if (speed == 0) {
            sequence = StandSequence + d;
            tick = 0;
        } else {
            sequence = WalkSequence + d;
            if (++tick >= SequenceLength()) tick = 0;
        }
        break;
    }
}

void Character::CheckState() {
    switch (state) {
    case Going: {
        targetAngle = AngleOf(targetX - x, targetY - y);
        // The first term is the way still covered while braking by SpeedStep, the second a margin
        // of 32 pixels. At speed 1024 it is 1152 * 1024 / 256 = 4608, equal to 1024 + 896 + ... +
        // 128, and arrival is 12800.
        const int64_t arrival = int64_t{speed + 128} * speed / 256 + 8192;
        if (Distance(targetX - x, targetY - y) <= arrival) ResetToIdle();
        break;
    }
    case Throwing:
        // Tested before the end of the sequence, so one of exactly 8 ticks still throws; a shorter
        // or missing one ends without a bomb.
        if (tick == ReleaseTick) ReleaseBomb();
        if (tick >= SequenceLength()) ResetToIdle();
        break;
    case Hit:
    case KnockedBack:
        // HitPush and NearMissPush are multiples of SpeedStep, so speed meets 0 exactly, after 12
        // or 16 braking updates, even when targetSpeed is above 0.
        if (speed == 0) ResetToIdle();
        break;
    case Waiting:
        if (counter-- == 1) ResetToIdle();
        break;
    default:
        break;
    }
}

void Character::ReleaseBomb() {
    const int32_t d = Distance(targetX - x, targetY - y);
    const int32_t vz = d / 256 + 1024;
    SpawnParams params;
    params.x = x;
    params.y = y;
    params.z = BombHeight;
    params.angle = angle;
    params.value = vz;
    // The divisor estimates the bomb's updates in the air under its own gravity of 32. For d =
    // 51200, vz is 1224 and the divisor 38 * 2 + 5 = 81, giving speed 632; the bomb touches down
    // on update 81 after about 51192. It is at least 69, so d = 0 is fine.
    params.speed = d / ((vz / 32) * 2 + 5);
    params.owner = this;
    if (services.objects) services.objects->Add(new Bomb, &params);
}

void Character::Throw(int32_t tx, int32_t ty) {
    targetX = tx;
    targetY = ty;
    targetAngle = AngleOf(tx - x, ty - y);
    targetSpeed = 0;
    sequence = ThrowSequence + Direction4(angle & 255);
    tick = 0;
    state = Throwing;
}

void Character::ResetToIdle() {
    // Only the target is cleared; a moving character still brakes step by step while idle.
    targetSpeed = 0;
    state = Idle;
    sequence = StandSequence + Direction4(angle & 255);
    tick = 0;
}

void Character::Damage(const Character* thrower, int32_t bx, int32_t by) {
    const int32_t dist = Distance(bx - x, by - y);
    if (dist >= BlastRange) return;
    if (dist >= HitRange) {
        angle = targetAngle = AngleOf(bx - x, by - y);
        // The character faces the blast, so a negative speed throws it away from it. This outer
        // ring costs no hp and gives no lift.
        speed = NearMissPush;
        if (state != Dead) state = KnockedBack;
        return;
    }

    const int32_t oldHp = hp;
    // The lift is 1536 at the centre and falls to 512 at the edge of HitRange.
    aux2 = (16384 - dist) / 16 + 512;
    angle = targetAngle = AngleOf(bx - x, by - y);
    targetSpeed = 0;
    speed = HitPush;
    sequence = HitSequence + Direction4(angle);
    tick = 0;

    // base runs from 16 at the centre to 31 at the edge of HitRange, and the draw adds less than
    // half of it: 16 to 23 at the centre, 31 to 45 at the edge.
    const int32_t base = ((dist >> 8) / 4) + 16;
    const int32_t damage = base + DrawRandom() % (base / 2);
    // Taken before state changes below: a body hit again is thrown about, but shows no number and
    // does not repeat the death voice.
    const bool wasDead = state == Dead;
    if (!wasDead && services.objects) {
        SpawnParams number;
        number.x = x;
        number.y = y;
        number.z = z;
        number.angle = angle;
        number.speed = DamageNumberSpeed;
        number.value = damage;
        number.style = 0;
        number.owner = this;
        services.objects->Add(new DamageCounter, &number);
    }

    hp -= damage;
    if (hp > 0) {
        state = Hit;
        if (damageVoice) damageVoice->Play();
    } else {
        if (!wasDead && deathVoice) deathVoice->Play();
        state = Dead;
        sequence = DeadSequence + Direction4(angle);
        tick = 0;
        // Must come before the score: with 10 hp left and 20 damage the player earns 10, and a
        // body already at 0 earns nothing.
        hp = 0;
    }

    if (thrower && thrower == battle.player && this != battle.player) AddScore(oldHp - hp);
}

} // namespace torivela
