// Character: a fighter of the battle, the player's or an opponent. It turns
// and accelerates toward ordered values, slides along the field's edges, is
// knocked up and back by explosions, throws bombs, loses hit points and lies
// dead at 0. Opponents follow a queue of orders that a small random planner
// refills whenever it runs dry.
#pragma once

#include "framework/GameObject.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace torivela {

class Animation;
class PlayerArrow;
class ShadowMark;
class SoundEffect;

// One step of an opponent's plan.
struct Order {
    static constexpr int32_t WalkTo = 2;
    static constexpr int32_t RunTo = 3;
    static constexpr int32_t ThrowAt = 4;
    static constexpr int32_t Wait = 8;

    int32_t type = 0;
    int32_t x = 0, y = 0; // the point; a wait carries none
    bool operator==(const Order&) const = default;
};

class Character : public GameObject {
public:
    // What the character is doing (its own state field).
    enum State : int32_t {
        Idle = 0,
        Going = 2,
        Throwing = 4,
        Hit = 5,
        KnockedBack = 6,
        Dead = 7,
        Waiting = 8
    };
    static constexpr int32_t KindCount = 15;
    static constexpr int32_t FullHp = 128;
    static constexpr int32_t WalkSpeed = 512;
    static constexpr int32_t RunSpeed = 1024;
    static constexpr int32_t StartWait = 192; // the length of the stage announcement

    // Animation and voices of kind 0 (the player) to 14; null for no voice.
    struct KindAssets {
        const char* animation;
        const char* damageVoice;
        const char* deathVoice;
    };
    static const KindAssets& AssetsOf(int32_t kind);

    Character();
    ~Character() override;

    // Reads kind (0-14), x, y and value (1 for the player's character).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    void Kill() override;
    // Forgets the shadow or the arrow when it is finalized first.
    void Notify(int32_t code, GameObject* sender) override;

    // Turns toward (x, y) (1/256 pixel) and throws a bomb at it.
    void Throw(int32_t x, int32_t y);
    // The reaction to a bomb thrown by `thrower` exploding at (bx, by).
    void Damage(const Character* thrower, int32_t bx, int32_t by);
    void ResetToIdle();

    // Own fields; the base state and kind stay at their reset values.
    int32_t hp = 0;
    int32_t state = 0;
    int32_t targetAngle = 0;
    int32_t targetSpeed = 0;
    int32_t targetX = 0, targetY = 0;
    uint32_t isPlayer = 0;
    int32_t kind = 0;
    Order order;

    const std::deque<Order>& Orders() const { return orders; }
    const ShadowMark* Shadow() const { return shadow; }
    const PlayerArrow* Arrow() const { return arrow; }
    const SoundEffect* DamageVoice() const { return damageVoice.get(); }
    const SoundEffect* DeathVoice() const { return deathVoice.get(); }
    const Animation* Sprite() const { return static_cast<const Animation*>(resource); }

private:
    void Turn();
    void GroundSpeedAndDust();
    void Move();
    void VerticalMotion();
    void Animate();
    void CheckState();
    void ReleaseBomb();
    int32_t SequenceLength() const;

    // The opponents' planner (OpponentPlanner.cpp).
    void Plan();
    void FillOrders();
    void PlanAttack();
    void PlanWander();
    void PlanMove();
    const Character* PickTarget() const;
    void CarryOut(const Order& next);

    ShadowMark* shadow = nullptr;
    PlayerArrow* arrow = nullptr;
    std::deque<Order> orders;
    std::unique_ptr<SoundEffect> damageVoice;
    std::unique_ptr<SoundEffect> deathVoice;
};

} // namespace torivela
