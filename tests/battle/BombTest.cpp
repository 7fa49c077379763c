// Bombs: ground contacts drawn at the throw, bounces, long fuses, and the
// burst with its explosion, sparks, shake, sound and damage.
#include "battle/BattleFixture.h"

#include "anim/AnimCache.h"
#include "battle/BattleField.h"
#include "battle/Bomb.h"
#include "battle/Explosion.h"
#include "battle/Hud.h"
#include "battle/ShadowMark.h"
#include "core/Random.h"

#include <map>

namespace torivela {
namespace {

// Follows bombs from the throw to the burst and checks what the burst leaves behind. Throw places
// a bomb at pixel 200, 200 with a chosen height, speeds and contact count, and the single-bomb
// tests then update it directly, so that what it creates is not updated in between. The last two
// tests run whole frames with characters and a field, to see that everything ends by itself or is
// cleared away with its layer. Positions and speeds are in 1/256 of a pixel.
constexpr int32_t Px = 256;

class BombTest : public test::BattleFixture {
protected:
    // contacts 0 keeps the drawn number.
    Bomb* Throw(int32_t z, int32_t vz, int32_t speed, int32_t contacts, void* owner = nullptr) {
        SpawnParams params;
        params.x = 200 * Px;
        params.y = 200 * Px;
        params.z = z;
        params.value = vz;
        params.speed = speed;
        params.angle = 0;
        params.owner = owner;
        auto* bomb = static_cast<Bomb*>(services.objects->Add(new Bomb, &params));
        services.objects->FlushPending();
        // Set after the bomb has been added and flushed, so that it replaces the number the bomb
        // drew for itself.
        if (contacts > 0) bomb->counter = contacts;
        return bomb;
    }
    // Updates the bomb alone until it bursts; the number of updates, or -1.
    static int UpdatesUntilBurst(Bomb* bomb, int limit) {
        for (int n = 1; n <= limit; ++n) {
            bomb->Update();
            if (bomb->dead) return n;
        }
        return -1;
    }
};

TEST_F(BombTest, SingleContactBombBurstsOnItsFirstGroundContact) {
    Bomb* bomb = Throw(4096, 1024, 300, 1);
    int updates = 0;
    // Height changes by the vertical speed, which then drops by 32. From 4096 at +1024 the height
    // is 832 after 68 updates and -320 after 69, well inside the limit of 200.
    while (!bomb->dead && updates < 200) {
        bomb->Update();
        ++updates;
        if (!bomb->dead) {
            ASSERT_GT(bomb->z, 0);
        }
    }
    EXPECT_TRUE(bomb->dead);
    EXPECT_LE(bomb->z, 0);
    EXPECT_EQ(ObjectsOf<Explosion>(2).size(), 1u);
    // The shadow is marked dead together with its bomb, but stays in layer 1 because nothing has
    // purged it yet.
    EXPECT_EQ(ObjectsOf<ShadowMark>(1).front()->dead, 1);
}

TEST_F(BombTest, TwoContactBombBouncesOnceWithHalfItsFallingSpeed) {
    Bomb* bomb = Throw(1000, -1101, 600, 2);
    bomb->Update(); // z -101, falling at -1133: bounces up at 566 (truncated)
    EXPECT_FALSE(bomb->dead);
    EXPECT_EQ(bomb->aux2, 566);
    // The bounce speed is added to the height in the same update, so the bomb ends at 465, above
    // the ground, and this contact is not counted twice.
    EXPECT_EQ(bomb->z, -101 + 566);
    EXPECT_EQ(bomb->speed, 600 - 128);
    EXPECT_EQ(bomb->ContactsLeft(), 1);
    EXPECT_TRUE(ObjectsOf<Explosion>(2).empty());
    const int more = UpdatesUntilBurst(bomb, 100);
    EXPECT_GT(more, 1);
    EXPECT_EQ(ObjectsOf<Explosion>(2).size(), 1u);
}

TEST_F(BombTest, WeakBounceComesToRestAndLongFuseCountsOneContactPerUpdate) {
    Bomb* bomb = Throw(100, -100, 100, 70);
    bomb->Update(); // falling at -132: a bounce of 66 is too weak
    EXPECT_EQ(bomb->z, 0);
    EXPECT_EQ(bomb->aux2, 0);
    EXPECT_EQ(bomb->speed, 0);
    // The first update used one of the 70 contacts. At rest the bomb touches the ground in every
    // update, so the other 69 take 69 updates.
    EXPECT_EQ(UpdatesUntilBurst(bomb, 200), 69);
}

TEST_F(BombTest, ContactCountsFollowTheirDraws) {
    std::map<int32_t, int> seen;
    constexpr int Throws = 4096;
    for (uint32_t seed = 1; seed <= Throws; ++seed) {
        // Multiplying by a large odd number spreads neighbouring seeds apart and, with 32-bit
        // wrap-around, still gives each pass a different seed.
        SeedRandom(seed * 2654435761u);
        Bomb* bomb = Throw(4096, 0, 0, 0);
        const int32_t contacts = bomb->ContactsLeft();
        ASSERT_TRUE((contacts >= 1 && contacts <= 3) || (contacts >= 64 && contacts <= 127))
            << contacts;
        // All long fuses, 64 to 127, share one bin.
        ++seen[contacts >= 64 ? 64 : contacts];
        // Removes the bomb before the next throw, so that 4096 bombs and their shadows do not pile
        // up.
        bomb->Kill();
        services.objects->PurgeDead();
    }
    // 1/8 long fuses, 49/64 single, 21/256 double, 7/256 triple contacts.
    EXPECT_NEAR(seen[64], Throws / 8, 80);
    // With 7/8 left after the long fuses, 7/8 of those are single: 49/64. The remaining 7/64 split
    // 3 to 1 into double and triple. Out of 4096 throws that makes 512, 3136, 336 and 112.
    EXPECT_NEAR(seen[1], Throws * 49 / 64, 100);
    EXPECT_NEAR(seen[2], Throws * 21 / 256, 60);
    EXPECT_NEAR(seen[3], Throws * 7 / 256, 40);
}

TEST_F(BombTest, BurstShakesShowersSparksSoundsOnceAndReachesEveryoneNear) {
    SpawnParams fieldParams;
    auto* field = static_cast<BattleField*>(services.objects->Add(new BattleField, &fieldParams));
    field->y = 512; // mid-shake: restarted, not added to
    Character* thrower = SpawnIdle(0, 200 * Px, 200 * Px, true);
    Character* near = SpawnIdle(1, 300 * Px, 200 * Px, false); // 100 pixels: pushed back
    Character* far = SpawnIdle(2, 200 * Px, 328 * Px, false);  // 128 pixels: untouched
    // Drops sounds made while setting up, so that the single entry expected below comes from the
    // burst.
    sounds.clear();
    // On the ground with no speed and one contact left, the bomb bursts in its first update,
    // exactly where the thrower stands.
    Bomb* bomb = Throw(0, 0, 0, 1, thrower);
    bomb->Update();
    EXPECT_TRUE(bomb->dead);
    EXPECT_EQ(ObjectsOf<Spark>(2).size(), 32u);
    EXPECT_EQ(field->y, 0);
    // The values of a fresh shake before its first update: the upward start speed and the pull of
    // 256 per update.
    EXPECT_EQ(field->aux1, -1024);
    EXPECT_EQ(field->state, 256);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].effect, EffectExplosion);
    EXPECT_EQ(thrower->state, Character::Hit);
    EXPECT_LT(thrower->hp, 128);
    EXPECT_EQ(near->state, Character::KnockedBack);
    EXPECT_EQ(near->hp, 128);
    EXPECT_EQ(far->state, Character::Idle);
    EXPECT_EQ(battle.score, 0); // the player hit only itself
}

TEST_F(BombTest, WholeFramesRunWithoutAnyAnimations) {
    SpawnParams fieldParams;
    services.objects->Add(new BattleField, &fieldParams);
    Character* thrower = SpawnIdle(0, 200 * Px, 200 * Px, true);
    SpawnIdle(1, 260 * Px, 200 * Px, false);
    thrower->Throw(260 * Px, 200 * Px);
    // This bomb bursts at the thrower's feet, 60 pixels from the opponent, which is inside the
    // range that hurts. No picture or animation has been written, so all of this has to work
    // without sprites.
    Throw(0, 0, 0, 1, thrower);
    for (int i = 0; i < 200; ++i)
        test::ScreenFixture::Frame();
    EXPECT_TRUE(ObjectsOf<Explosion>(2).empty()); // ended by themselves
    EXPECT_TRUE(ObjectsOf<Spark>(2).empty());
    EXPECT_TRUE(ObjectsOf<Bomb>(2).empty());
}

TEST_F(BombTest, BattleOfWholeFramesDrawsEverythingAndClearsAway) {
    // Throws of 12 and 10 ticks both outlast tick 8, on which the bomb is released.
    WriteCharacterAnimation("Baku_ply.ani", 12);
    WriteCharacterAnimation("Baku_nab.ani", 10);
    for (const char* name : {"Shadow.ani", "Smoke.ani", "Ripple.ani", "Bomb.ani", "Explosion.ani",
                             "Spark.ani", "Number.ani", "Arrow.ani"})
        WriteEffectAnimation(name, 6);
    SpawnParams fieldParams;
    services.objects->Add(new BattleField, &fieldParams);
    Character* player = SpawnIdle(0, 320 * Px, 240 * Px, true);
    // Opponents stand 80 pixels apart from x = 100 to x = 500, the even ones at y = 380 and the
    // odd ones at y = 100.
    for (int i = 0; i < 6; ++i)
        SpawnIdle(1, (100 + 80 * i) * Px, (i % 2 ? 100 : 380) * Px, false);
    services.objects->Add(new Hud, nullptr);
    int explosions = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (player->state == Character::Idle)
            player->Throw((DrawRandom() % 640) * Px, (DrawRandom() % 480) * Px);
        sounds.clear();
        test::ScreenFixture::Frame();
        // The list is emptied before every frame, so its size is the number of sounds that frame
        // started.
        explosions += static_cast<int>(sounds.size());
    }
    EXPECT_GT(explosions, 10);
    EXPECT_GT(battle.score, 0);
    // The stage's end sequence.
    for (int layer : {0, 3, 2, 1, 6, 4})
        services.objects->ClearLayer(layer);
    EXPECT_EQ(battle.characters.Count(), 0);
    EXPECT_EQ(battle.player, nullptr);
    EXPECT_EQ(battle.battleField, nullptr);
    // No animation is still held once the objects that used them have gone.
    EXPECT_EQ(services.animCache->Size(), 0u);
}

} // namespace
} // namespace torivela
