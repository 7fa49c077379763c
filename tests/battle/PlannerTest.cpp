// The opponents' planner: the three plans, their limits and odds, kind 5's
// peacefulness, and the exact orders a fixed seed gives.
#include "battle/BattleFixture.h"

#include "core/MathTables.h"
#include "core/Random.h"

#include <cstdlib>
#include <vector>

namespace torivela {
namespace {

constexpr int32_t Px = 256;

enum class PlanKind { Attack, Wander, Move, Broken };

class PlannerTest : public test::BattleFixture {
protected:
    // The whole plan an idle opponent makes on its next update: the order it
    // took first, then the queue.
    std::vector<Order> PlanOf(Character* opponent) {
        opponent->Update();
        std::vector<Order> plan{opponent->order};
        plan.insert(plan.end(), opponent->Orders().begin(), opponent->Orders().end());
        return plan;
    }

    static bool Clamped(const Order& o) {
        return o.x >= 4096 && o.x <= 159744 && o.y >= 4096 && o.y <= 118784;
    }
    static bool WholePixelOnField(const Order& o) {
        return o.x % 256 == 0 && o.y % 256 == 0 && !IsOffScreen(o.x, o.y);
    }

    // Which plan this is, checking the rules of each.
    static PlanKind Classify(const std::vector<Order>& plan, const Character& self,
                             const Character& target) {
        if (plan[0].type == Order::ThrowAt) {
            for (const Order& o : plan) {
                const bool aimed =
                    std::abs(o.x - target.x) <= 8192 && std::abs(o.y - target.y) <= 8192;
                if (o.type != Order::ThrowAt || !(aimed || WholePixelOnField(o)))
                    return PlanKind::Broken;
            }
            return PlanKind::Attack;
        }
        if (plan[0].type == Order::RunTo && plan.size() > 1) {
            int32_t px = self.x, py = self.y;
            for (const Order& o : plan) {
                if (o.type != Order::RunTo || !Clamped(o) || std::abs(o.x - px) > 16384 ||
                    std::abs(o.y - py) > 16384)
                    return PlanKind::Broken;
                px = o.x;
                py = o.y;
            }
            return PlanKind::Wander;
        }
        // A one-order run is either a short wander or a move; both fit here.
        size_t i = plan[0].type == Order::Wait ? 1 : 0;
        if (plan.size() != i + 1) return PlanKind::Broken;
        const Order& move = plan[i];
        if ((move.type != Order::WalkTo && move.type != Order::RunTo) || !Clamped(move))
            return PlanKind::Broken;
        return PlanKind::Move;
    }

    struct Counts {
        int attack = 0, wander = 0, move = 0, broken = 0;
    };
    Counts PlanMany(int32_t kind, int plans) {
        Counts counts;
        for (int seed = 1; seed <= plans; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed) * 2654435761u);
            Character* target = SpawnIdle(0, 320 * Px, 240 * Px, true);
            Character* self = SpawnIdle(kind, 100 * Px, 100 * Px, false);
            switch (Classify(PlanOf(self), *self, *target)) {
            case PlanKind::Attack:
                ++counts.attack;
                break;
            case PlanKind::Wander:
                ++counts.wander;
                break;
            case PlanKind::Move:
                ++counts.move;
                break;
            case PlanKind::Broken:
                ++counts.broken;
                break;
            }
            services.objects->ClearLayer(1);
            services.objects->ClearLayer(2);
        }
        return counts;
    }
};

// Two seeds traced draw by draw: an attack whose first pick falls on the
// planner itself, aimed near the player twice; and a wander of three
// waypoints, the last clamped to the field's left margin. After the plan the
// generator has given exactly the draws listed.
TEST_F(PlannerTest, FixedSeedsGiveTheTracedPlans) {
    struct Case {
        uint32_t seed;
        std::vector<Order> plan;
        int32_t nextDraw;
    };
    const Case cases[] = {
        // 68: attack; r = 6151 (mod 3 = 1: aimed near the target); picks
        // 18175 (itself), 22398 (the player); offsets 3382, 14369; 3609: again;
        // pick 5940; offsets 27982, 8047; 4522: done.
        {9, {{Order::ThrowAt, 77110, 67617}, {Order::ThrowAt, 85326, 61295}}, 28497},
        // 198: no attack; 10103: wander; steps (11846, 1891), 22749: again,
        // (7599, 29803), 19921: again, (318, 24269), 31374: done.
        {49,
         {{Order::RunTo, 21062, 11107}, {Order::RunTo, 12277, 24526}, {Order::RunTo, 4096, 32411}},
         30259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        SpawnIdle(0, 320 * Px, 240 * Px, true);
        Character* self = SpawnIdle(1, 100 * Px, 100 * Px, false);
        SeedRandom(c.seed);
        EXPECT_EQ(PlanOf(self), c.plan);
        EXPECT_EQ(DrawRandom(), c.nextDraw);
        EXPECT_EQ(self->targetX, c.plan[0].x);
        EXPECT_EQ(self->targetY, c.plan[0].y);
        services.objects->ClearLayer(2);
        services.objects->ClearLayer(1);
    }
}

TEST_F(PlannerTest, PlansFollowTheirRulesAndOdds) {
    constexpr int Plans = 1600;
    const Counts counts = PlanMany(1, Plans);
    EXPECT_EQ(counts.broken, 0);
    // Attack 1/4; wander 3/4 x 3/4 (some one-step wanders count as moves); move 3/16.
    EXPECT_NEAR(counts.attack, Plans / 4, 70);
    EXPECT_GT(counts.wander, Plans * 4 / 16);
    EXPECT_GT(counts.move, Plans * 3 / 16 - 70);
}

TEST_F(PlannerTest, KindFiveNeverAttacks) {
    const Counts counts = PlanMany(5, 800);
    EXPECT_EQ(counts.broken, 0);
    EXPECT_EQ(counts.attack, 0);
    EXPECT_GT(counts.wander, 0);
    EXPECT_GT(counts.move, 0);
}

TEST_F(PlannerTest, OrdersAreCarriedOutOneAfterAnother) {
    SpawnIdle(0, 320 * Px, 240 * Px, true);
    // The first seed whose plan is a wander of several waypoints.
    Character* self = nullptr;
    std::vector<Order> plan;
    for (uint32_t seed = 1; seed < 100 && plan.size() < 2; ++seed) {
        if (self) {
            self->Kill();
            services.objects->PurgeDead();
        }
        SeedRandom(seed);
        self = SpawnIdle(1, 100 * Px, 100 * Px, false);
        plan = PlanOf(self);
        if (plan[0].type != Order::RunTo) plan.clear();
    }
    ASSERT_GE(plan.size(), 2u);
    EXPECT_EQ(self->state, Character::Going);
    EXPECT_EQ(self->targetSpeed, Character::RunSpeed);
    EXPECT_EQ(self->targetX, plan[0].x);
    EXPECT_EQ(self->targetY, plan[0].y);
    // Running there arrives, and the next update takes the next waypoint.
    for (int i = 0; i < 2000 && self->Orders().size() == plan.size() - 1; ++i)
        self->Update();
    EXPECT_EQ(self->Orders().size(), plan.size() - 2);
    EXPECT_EQ(self->order, plan[1]);
    EXPECT_EQ(self->targetX, plan[1].x);
    EXPECT_EQ(self->targetY, plan[1].y);
    EXPECT_LE(Distance(plan[0].x - self->x, plan[0].y - self->y), 12800 + 1024);
}

TEST_F(PlannerTest, WaitOrderDrawsItsLength) {
    Character* self = SpawnIdle(1, 100 * Px, 100 * Px, false);
    for (uint32_t seed = 1; seed < 5000; ++seed) {
        SeedRandom(seed);
        self->ResetToIdle();
        self->Update();
        if (self->order.type == Order::Wait) {
            EXPECT_EQ(self->state, Character::Waiting);
            EXPECT_GE(self->counter, 1);
            EXPECT_LE(self->counter, 64);
            const int32_t wait = self->counter;
            for (int i = 1; i < wait; ++i)
                self->Update();
            EXPECT_EQ(self->state, Character::Waiting);
            self->Update();
            // Idle again: the move that followed the wait comes next.
            EXPECT_EQ(self->state, Character::Idle);
            return;
        }
    }
    FAIL() << "no seed gave a wait";
}

} // namespace
} // namespace torivela
