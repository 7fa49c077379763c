// The damage read-out: a DamageCounter that releases one DamageDigit per
// decimal digit of the damage, most significant first, six updates apart; each
// digit unfolds, glows, drifts away from the explosion and shrinks away.
#pragma once

#include "battle/BattleSprite.h"

#include <array>

namespace torivela {

class DamageCounter : public GameObject {
public:
    static constexpr int32_t MaxDigits = 8;

    // Reads x, y, z, angle, speed, value (the amount) and owner.
    void Init(const SpawnParams* params) override;
    void Update() override;

    int32_t DigitCount() const { return digitCount; }

private:
    std::array<int32_t, MaxDigits> digits{}; // least significant first
    int32_t digitCount = 0;
    int32_t delay = 0;
};

class DamageDigit : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Number.ani";

    // Reads x, y, z, angle, speed, owner and value (the digit, shown as the
    // tick of sequence 0).
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;

    int32_t Brighten() const { return brighten; }

private:
    int32_t brighten = 0;
};

} // namespace torivela
