// The opponents' planner: when an idle opponent's order queue runs dry it is
// refilled with an attack, a wander or a single move, then the next order is
// carried out. Every random choice is one draw of the game's generator, taken
// in a fixed order so that a seed replays the same battle.
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "core/MathTables.h"
#include "core/Random.h"

#include <algorithm>

namespace torivela {

namespace {

constexpr int32_t NoAttackKind = 5;
constexpr int32_t TargetTries = 8;
constexpr int32_t AimSpread = 16383; // up to 32 pixels either way
constexpr int32_t AimOffset = 8192;
constexpr int32_t WanderSpread = 32767;
constexpr int32_t WanderOffset = 16384;
constexpr int32_t MinX = 4096, MaxX = 159744; // 16 pixels from the field's edges
constexpr int32_t MinY = 4096, MaxY = 118784;

int32_t ClampX(int32_t x) {
    return std::clamp(x, MinX, MaxX);
}

int32_t ClampY(int32_t y) {
    return std::clamp(y, MinY, MaxY);
}

// A point anywhere on the field, in whole pixels; x is drawn first.
Order RandomPoint(int32_t type) {
    Order order;
    order.type = type;
    order.x = (DrawRandom() % 640) * 256;
    order.y = (DrawRandom() % 480) * 256;
    return order;
}

} // namespace

void Character::Plan() {
    if (orders.empty()) FillOrders();
    if (orders.empty()) return;
    order = orders.front();
    orders.pop_front();
    CarryOut(order);
}

void Character::FillOrders() {
    if ((DrawRandom() & 3) == 0 && kind != NoAttackKind) {
        PlanAttack();
    } else if ((DrawRandom() & 3) != 0) {
        PlanWander();
    } else {
        PlanMove();
    }
}

const Character* Character::PickTarget() const {
    const int32_t count = battle.characters.Count();
    const Character* pick = nullptr;
    for (int32_t i = 0; i < TargetTries; ++i) {
        pick = count > 0 ? battle.characters.At(DrawRandom() % count) : nullptr;
        if (pick && pick != this && pick->state != Dead && !pick->dead) break;
    }
    return pick;
}

void Character::PlanAttack() {
    const int32_t r = DrawRandom();
    do {
        const Character* target = PickTarget();
        Order next;
        if (r % 3 == 0 || !target || target == this) {
            next = RandomPoint(Order::ThrowAt);
        } else {
            next.type = Order::ThrowAt;
            next.x = target->x;
            next.y = target->y;
            if (r % 3 == 1) {
                next.x += (DrawRandom() & AimSpread) - AimOffset;
                next.y += (DrawRandom() & AimSpread) - AimOffset;
            }
        }
        orders.push_back(next);
    } while ((DrawRandom() & 1) == 1);
}

void Character::PlanWander() {
    int32_t px = x, py = y;
    do {
        Order next;
        next.type = Order::RunTo;
        next.x = ClampX(px + (DrawRandom() & WanderSpread) - WanderOffset);
        next.y = ClampY(py + (DrawRandom() & WanderSpread) - WanderOffset);
        orders.push_back(next);
        px = next.x;
        py = next.y;
    } while ((DrawRandom() & 1) == 1);
}

void Character::PlanMove() {
    if ((DrawRandom() & 3) == 0) orders.push_back(Order{Order::Wait, 0, 0});
    const int32_t type = (DrawRandom() & 1) == 1 ? Order::WalkTo : Order::RunTo;
    Order next = RandomPoint(type);
    next.x = ClampX(next.x);
    next.y = ClampY(next.y);
    orders.push_back(next);
}

void Character::CarryOut(const Order& next) {
    switch (next.type) {
    case Order::WalkTo:
    case Order::RunTo:
        targetX = next.x;
        targetY = next.y;
        targetSpeed = next.type == Order::WalkTo ? WalkSpeed : RunSpeed;
        targetAngle = AngleOf(next.x - x, next.y - y);
        state = Going;
        break;
    case Order::ThrowAt:
        Throw(next.x, next.y);
        break;
    case Order::Wait:
        state = Waiting;
        counter = (DrawRandom() & 63) + 1;
        break;
    default:
        break;
    }
}

} // namespace torivela
