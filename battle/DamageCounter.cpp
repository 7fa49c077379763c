// Damage numbers.
#include "battle/DamageCounter.h"

#include "battle/BattleAssets.h"
#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

#include <cstdlib>

namespace torivela {

namespace {

// Splits an amount into decimal digits and releases them as separate sprites from left to right.
// The counter object only paces the release: Init stores the digits, Update hands each one on with
// the same motion, and the object ends with the last digit. A released digit then moves by itself
// and runs through three phases, where state and counter decide how Draw stretches and blends it.
constexpr int32_t DigitSpacing = 6144; // 24 pixels
constexpr int32_t DigitRise = 8192;
constexpr int32_t DigitInterval = 6;
constexpr int32_t DigitDrag = 64;
enum DigitPhase : int32_t { Unfold = 0, Glow = 1, Shrink = 2 };
constexpr int32_t UnfoldUpdates = 16;
constexpr int32_t GlowUpdates = 32;
constexpr int32_t ShrinkUpdates = 16;
constexpr int32_t BrightenStep = 8;

} // namespace

void DamageCounter::Init(const SpawnParams* params) {
    int64_t amount = 0;
    if (params) {
        TakeMotion(*params);
        owner = params->owner;
        // Widening to 64 bits first keeps the most negative 32-bit amount from overflowing when
        // its sign is dropped.
        amount = std::llabs(int64_t{params->value});
    }
    digitCount = 0;
    // The body runs before the test, so an amount of 0 still gives one digit; 120 is stored as 0,
    // 2, 1.
    do {
        digits[static_cast<size_t>(digitCount++)] = static_cast<int32_t>(amount % 10);
        amount /= 10;
    } while (amount != 0 && digitCount < MaxDigits);
    delay = 1;
    counter = 0;
}

void DamageCounter::Update() {
    // A delay of 1 lets the very first update through; after that the delay of 6 passes on every
    // sixth.
    if (dead || delay-- != 1) return;
    const int32_t k = counter;
    SpawnParams params;
    // Centres the row by whole digits: three digits stand at -24, 0 and 24 pixels, two at -24 and
    // 0.
    params.x = (k - digitCount / 2) * DigitSpacing + x;
    params.y = y;
    params.z = z + DigitRise;
    params.angle = angle;
    params.speed = speed;
    params.value = digits[static_cast<size_t>(digitCount - 1 - k)];
    params.owner = owner;
    if (services.objects) services.objects->Add(new DamageDigit, &params);
    delay = DigitInterval;
    if (++counter == digitCount) Kill();
}

void DamageDigit::Init(const SpawnParams* params) {
    layer = 4;
    if (params) {
        TakeMotion(*params);
        owner = params->owner;
        tick = params->value;
    }
    brighten = FullAlpha;
    LoadSprite(AnimationName);
}

void DamageDigit::Update() {
    if (speed > 0) {
        const MathTables& maths = Maths();
        // The step is subtracted, so the digit travels against its angle.
        x -= (maths.cosine[static_cast<size_t>(angle & 255)] * speed) >> 8;
        y -= (maths.sine[static_cast<size_t>(angle & 255)] * speed) >> 8;
        speed -= DigitDrag;
        if (speed < 0) speed = 0;
    }
    switch (state) {
    case Unfold:
        if (++counter == UnfoldUpdates) {
            counter = 0;
            state = Glow;
        }
        break;
    case Glow:
        if (++counter == GlowUpdates) {
            counter = 0;
            state = Shrink;
        }
        break;
    default:
        if (++counter == ShrinkUpdates) Kill();
        break;
    }
    if (brighten >= 1) brighten -= BrightenStep;
}

void DamageDigit::Draw() {
    switch (state) {
    case Unfold:
        DrawObjectFrameScaled(*this, 256, counter * 16, tick, BlendMode::Brighten, brighten);
        break;
    case Glow:
        DrawObjectFrame(*this, BlendMode::Brighten, brighten);
        break;
    default: {
        // One value serves as width, height and strength, falling from 256 at counter 0 to 16 at
        // counter 15.
        const int32_t s = (ShrinkUpdates - counter) * 16;
        DrawObjectFrameScaled(*this, s, s, tick, BlendMode::Darken, s);
        break;
    }
    }
}

} // namespace torivela
