// Characters: set-up and removal, movement along the field's edges, landings,
// throwing and the bomb release, damage with near misses, death, voices and
// the score.
#include "battle/BattleFixture.h"

#include "battle/Bomb.h"
#include "battle/DamageCounter.h"
#include "battle/DustEffects.h"
#include "battle/PlayerArrow.h"
#include "battle/ShadowMark.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/HighScore.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundEffect.h"

namespace torivela {
namespace {

// Exercises characters by calling Update, Throw and Damage directly and reading their fields, so
// that effects can be pinned to single updates. What a character creates goes to two layers:
// shadows and ripples to layer 1; bombs, puffs, the arrow and damage numbers to layer 2. The loops
// that count such objects clear both layers after each case, so that nothing is counted again in
// the next. Where an exact amount of damage matters, the random generator is reseeded right before
// the Damage call.
class CharacterTest : public test::BattleFixture {};

// Positions, heights and speeds count 256 to the pixel: x = 320 pixels is 81920.
constexpr int32_t Px = 256;

TEST_F(CharacterTest, InitWaitsForTheAnnouncementAndRegistersItself) {
    WriteCharacterAnimation("Baku_ply.ani", 8);
    Character* player = Spawn(0, 320 * Px, 240 * Px, true);
    Character* enemy = Spawn(3, 100 * Px, 100 * Px, false);
    EXPECT_EQ(player->hp, 128);
    EXPECT_EQ(player->state, Character::Waiting);
    EXPECT_EQ(player->counter, 192);
    // A circle has 256 units, with 0 to the right and 64 down the screen, so new characters face
    // down.
    EXPECT_EQ(player->angle, 64);
    EXPECT_NE(player->Sprite(), nullptr);
    EXPECT_EQ(enemy->Sprite(), nullptr); // "Baku_ama.ani" is missing: drawn as nothing
    EXPECT_EQ(battle.player, player);
    ASSERT_EQ(battle.characters.Count(), 2);
    EXPECT_EQ(battle.characters.At(0), player);
    EXPECT_EQ(battle.characters.At(1), enemy);
    EXPECT_NE(player->Arrow(), nullptr);
    EXPECT_EQ(enemy->Arrow(), nullptr);
    EXPECT_EQ(ObjectsOf<ShadowMark>(1).size(), 2u);

    // The counter of 192 is used up one per update: after 191 the character still waits, and the
    // next update frees it to act.
    for (int i = 0; i < 191; ++i)
        player->Update();
    EXPECT_EQ(player->state, Character::Waiting);
    player->Update();
    EXPECT_EQ(player->state, Character::Idle);

    // Killing removes the shadow and the arrow with it; the purge unregisters.
    player->Kill();
    // Kill only marks the character. The purge destroys it, and after that `player` must not be
    // read.
    services.objects->PurgeDead();
    EXPECT_EQ(battle.player, nullptr);
    EXPECT_EQ(battle.characters.Count(), 1);
    EXPECT_EQ(ObjectsOf<ShadowMark>(1).size(), 1u);
    EXPECT_TRUE(ObjectsOf<PlayerArrow>(2).empty());
    test::ScreenFixture::Frame(); // the enemy draws nothing and does not crash
}

TEST_F(CharacterTest, LayersMayBeClearedInAnyOrder) {
    // The title scene clears layers 0 to 7 in order: shadows (layer 1) go
    // before the characters and bombs (layer 2) that own them.
    Character* player = SpawnIdle(0, 320 * Px, 240 * Px, true);
    SpawnParams params;
    params.owner = player;
    services.objects->Add(new Bomb, &params);
    for (int layer = 0; layer <= 7; ++layer)
        services.objects->ClearLayer(layer);
    Character* again = SpawnIdle(0, 320 * Px, 240 * Px, true);
    services.objects->Add(new Bomb, &params);
    services.objects->FlushPending();
    // The opposite order: the owners go while their shadows still exist in layer 1.
    for (int layer : {2, 1})
        services.objects->ClearLayer(layer);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(services.objects->LayerCount(1) + services.objects->LayerCount(2), 0);
}

TEST_F(CharacterTest, SlidesAlongTheFieldEdgesAndNeverLeavesTheField) {
    struct Case {
        int32_t x, y, angle;
    };
    // Running into each edge and corner, straight and at a slant.
    const Case cases[] = {{639 * Px, 240 * Px, 0},  {1 * Px, 240 * Px, 128},
                          {320 * Px, 1 * Px, 192},  {320 * Px, 479 * Px, 64},
                          {638 * Px, 240 * Px, 16}, {2 * Px, 478 * Px, 80},
                          {639 * Px, 479 * Px, 32}, {1 * Px, 1 * Px, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Character* ch = SpawnIdle(0, c.x, c.y, true);
        // Angle and target angle are set alike, and so are the speeds below, so that the run
        // starts at full speed without a turn first.
        ch->angle = ch->targetAngle = c.angle;
        ch->speed = ch->targetSpeed = Character::RunSpeed;
        const int32_t startX = ch->x, startY = ch->y;
        // At 4 pixels per update, 300 updates cover 1200 pixels, more than the field's width, so
        // the run goes on long after an edge is met.
        for (int i = 0; i < 300; ++i) {
            // Renewed before each update so that the character keeps wanting to run for the whole
            // loop.
            ch->targetSpeed = Character::RunSpeed;
            ch->Update();
            ASSERT_FALSE(IsOffScreen(ch->x, ch->y)) << ch->x << "," << ch->y;
        }
        // A slanted run keeps moving along the edge it meets.
        const int32_t dx = Maths().cosine[static_cast<size_t>(c.angle)];
        const int32_t dy = Maths().sine[static_cast<size_t>(c.angle)];
        // Straight runs have a zero in one direction and just stop at the edge. For the slanted
        // ones both coordinates must have changed.
        if (dx != 0 && dy != 0) {
            EXPECT_TRUE(ch->x != startX && ch->y != startY);
        }
        // Removes this character before the next case spawns another player.
        ch->Kill();
        services.objects->PurgeDead();
    }
}

TEST_F(CharacterTest, StepsShrinkToReachTheEdgeExactly) {
    // 1024 a step to the right from 3.5 pixels short of the edge: 768 fits.
    Character* ch = SpawnIdle(0, 640 * Px - 896, 240 * Px, true);
    ch->angle = ch->targetAngle = 0;
    ch->speed = ch->targetSpeed = Character::RunSpeed;
    ch->Update();
    EXPECT_EQ(ch->x, 640 * Px - 128);
    ch->Update(); // no step of whole pixels fits any more
    EXPECT_EQ(ch->x, 640 * Px - 128);
}

TEST_F(CharacterTest, HardLandingsRaiseFourPuffsAndARipple) {
    struct Case {
        int32_t aux2Before;
        // The speed at the moment of landing, 64 below the starting one because gravity acts
        // first. It names the case in failure messages; the field itself is back at 0 after the
        // landing.
        int32_t aux2After;
        size_t puffs;
        size_t ripples;
    };
    // A landing at -512 is still soft and one at -576 is hard. A height of 100 is low enough for
    // all three cases to land in the first update.
    const Case cases[] = {{-512, -576, 4, 1}, {-448, -512, 0, 0}, {-1000, -1064, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aux2After);
        Character* ch = SpawnIdle(0, 320 * Px, 240 * Px, true);
        ch->z = 100;
        ch->aux2 = c.aux2Before;
        ch->Update();
        EXPECT_EQ(ch->z, 0);
        EXPECT_EQ(ch->aux2, 0);
        EXPECT_EQ(ObjectsOf<Smoke>(2).size(), c.puffs);
        EXPECT_EQ(ObjectsOf<Ripple>(1).size(), c.ripples);
        services.objects->ClearLayer(1);
        services.objects->ClearLayer(2);
    }
}

TEST_F(CharacterTest, AirborneCharacterRisesAndFallsUnderGravity) {
    Character* ch = SpawnIdle(0, 320 * Px, 240 * Px, true);
    ch->aux2 = 512;
    ch->Update();
    EXPECT_EQ(ch->z, 512);
    EXPECT_EQ(ch->aux2, 448);
    int updates = 1;
    // Height gains the speed and the speed then loses 64, so after n updates the height is 512n -
    // 32n(n - 1). It peaks at 2304, nine pixels, and for n = 17 it is 8704 - 8704 = 0.
    while (ch->z > 0 && updates < 100) {
        ch->Update();
        ++updates;
    }
    // Back on the ground after 17 updates, falling at -576: a hard landing.
    EXPECT_EQ(updates, 17);
    EXPECT_EQ(ch->aux2, 0);
    EXPECT_EQ(ObjectsOf<Ripple>(1).size(), 1u);
}

TEST_F(CharacterTest, ThrowReleasesTheBombOnTickEightOnly) {
    struct Case {
        int32_t throwTicks;
        bool releases;
    };
    // A throw of 7 ticks ends before the release, one of 8 releases the bomb in its last update,
    // and one of 12 goes on after it.
    for (const Case c : {Case{7, false}, Case{8, true}, Case{12, true}}) {
        SCOPED_TRACE(c.throwTicks);
        // Rewritten before the spawn, so that the new character loads a throw of this length.
        WriteCharacterAnimation("Baku_ply.ani", c.throwTicks);
        Character* ch = SpawnIdle(0, 100 * Px, 100 * Px, true);
        const int32_t tx = 300 * Px, ty = 100 * Px;
        ch->Throw(tx, ty);
        EXPECT_EQ(ch->state, Character::Throwing);
        EXPECT_EQ(ch->targetAngle, 0);
        EXPECT_EQ(ch->sequence, 8 + Direction4(64)); // the facing before turning
        int bombsAt = -1;
        int idleAt = -1;
        for (int n = 1; n <= 20 && idleAt < 0; ++n) {
            ch->Update();
            // ObjectsOf flushes pending objects, so the bomb is found in the very update that
            // created it. It is never updated here, and the values checked below are those of the
            // throw.
            if (bombsAt < 0 && !ObjectsOf<Bomb>(2).empty()) bombsAt = n;
            if (ch->state == Character::Idle) idleAt = n;
        }
        EXPECT_EQ(idleAt, c.throwTicks);
        if (c.releases) {
            EXPECT_EQ(bombsAt, 8);
            Bomb* bomb = ObjectsOf<Bomb>(2).front();
            // 200 pixels: vertical speed 200 + 1024, speed 51200 / (38 * 2 + 5).
            EXPECT_EQ(bomb->x, 100 * Px);
            EXPECT_EQ(bomb->y, 100 * Px);
            EXPECT_EQ(bomb->z, 4096);
            EXPECT_EQ(bomb->angle, 0);
            EXPECT_EQ(bomb->aux2, 200 + 1024);
            // 1224 / 32 gives 38 updates of rise. A bomb starting at height 4096 and losing 32 of
            // its speed per update reaches the ground in update 81, and 81 steps of 51200 / 81 =
            // 632 make 51192, within a pixel of the target.
            EXPECT_EQ(bomb->speed, 51200 / 81);
            EXPECT_EQ(bomb->owner, ch);
        } else {
            EXPECT_EQ(bombsAt, -1);
        }
        services.objects->ClearLayer(1);
        services.objects->ClearLayer(2);
    }
}

// Damage draws one number: base + draw % (base / 2).
int32_t ExpectedDamage(uint32_t seed, int32_t base) {
    // Makes the draw that Damage is going to make, then seeds again so that Damage gets the same
    // number. For base 16 the draw adds 0 to 7. A base below 2 would divide by zero.
    SeedRandom(seed);
    const int32_t damage = base + DrawRandom() % (base / 2);
    SeedRandom(seed);
    return damage;
}

TEST_F(CharacterTest, DamageByDistance) {
    struct Case {
        int32_t distancePixels;
        int32_t base; // 0: no hit
        int32_t aux2;
        int32_t state;
        int32_t speed;
    };
    // The base is 16 + distance / 4, so 63 pixels give 16 + 15 = 31, while the upward push is 1536
    // - 16 * distance, or 528 there. From 64 pixels on there is a push but no damage, and from 128
    // on nothing happens.
    const Case cases[] = {
        {0, 16, 1536, Character::Hit, -1536},       {40, 26, 896, Character::Hit, -1536},
        {63, 31, 528, Character::Hit, -1536},       {64, 0, 0, Character::KnockedBack, -2048},
        {127, 0, 0, Character::KnockedBack, -2048}, {128, 0, 0, Character::Idle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distancePixels);
        Character* ch = SpawnIdle(1, 300 * Px, 200 * Px, false);
        // Called after the spawn, so that draws made while creating the character cannot shift the
        // sequence.
        const int32_t damage = c.base ? ExpectedDamage(77, c.base) : 0;
        // The explosion lies to the left, so the character turns to 128 and the negative speed
        // drives it backwards, to the right.
        ch->Damage(nullptr, ch->x - c.distancePixels * Px, ch->y);
        EXPECT_EQ(ch->hp, 128 - damage);
        EXPECT_EQ(ch->state, c.state);
        EXPECT_EQ(ch->aux2, c.aux2);
        EXPECT_EQ(ch->speed, c.speed);
        // At distance 0 there is no direction to face, so the angle is left unchecked.
        if (c.state != Character::Idle && c.distancePixels > 0) {
            EXPECT_EQ(ch->angle, 128); // faces the explosion, pushed away from it
            EXPECT_EQ(ch->targetAngle, 128);
        }
        const auto counters = ObjectsOf<DamageCounter>(2);
        EXPECT_EQ(counters.size(), c.base ? 1u : 0u);
        services.objects->ClearLayer(1);
        services.objects->ClearLayer(2);
    }
}

TEST_F(CharacterTest, DamageRangesAtCentreAndFortyPixels) {
    for (uint32_t seed = 1; seed < 200; ++seed) {
        Character* centre = SpawnIdle(1, 300 * Px, 200 * Px, false);
        Character* forty = SpawnIdle(1, 100 * Px, 200 * Px, false);
        // Both characters draw from this seed in turn: the centre one takes the first number, the
        // other the second.
        SeedRandom(seed);
        centre->Damage(nullptr, centre->x, centre->y);
        forty->Damage(nullptr, forty->x, forty->y + 40 * Px);
        EXPECT_GE(128 - centre->hp, 16);
        // 16 plus at most 7. For 40 pixels the base is 26 and the draw is taken modulo 13, which
        // gives 26 to 38.
        EXPECT_LE(128 - centre->hp, 23);
        EXPECT_GE(128 - forty->hp, 26);
        EXPECT_LE(128 - forty->hp, 38);
        services.objects->ClearLayer(1);
        services.objects->ClearLayer(2);
    }
}

TEST_F(CharacterTest, HitDuringAThrowCancelsTheBomb) {
    WriteCharacterAnimation("Baku_ply.ani", 12);
    Character* ch = SpawnIdle(0, 100 * Px, 100 * Px, true);
    ch->Throw(200 * Px, 100 * Px);
    // Five updates stop short of tick 8, so the bomb has not left the hand when the hit comes.
    for (int i = 0; i < 5; ++i)
        ch->Update();
    ch->Damage(nullptr, ch->x + 10 * Px, ch->y);
    EXPECT_EQ(ch->state, Character::Hit);
    EXPECT_EQ(ch->sequence, 12 + Direction4(ch->angle));
    // Long enough for a 12-tick throw to pass its release, had it gone on.
    for (int i = 0; i < 60; ++i)
        ch->Update();
    EXPECT_TRUE(ObjectsOf<Bomb>(2).empty());
    EXPECT_EQ(ch->state, Character::Idle); // back on its feet once the push has stopped
}

TEST_F(CharacterTest, KillingBlowPlaysTheDeathVoiceOnceAndDeadBodiesTakeNoNumbers) {
    WriteVoice("Damage_nab.wav");
    WriteVoice("Dead_nab.wav");
    Character* ch = SpawnIdle(1, 300 * Px, 200 * Px, false);
    ASSERT_TRUE(ch->DamageVoice()->IsLoaded());
    ASSERT_TRUE(ch->DeathVoice()->IsLoaded());

    ch->Damage(nullptr, ch->x, ch->y);
    EXPECT_EQ(ch->state, Character::Hit);
    EXPECT_TRUE(ch->DamageVoice()->Buffer()->IsPlaying());
    EXPECT_FALSE(ch->DeathVoice()->Buffer()->IsPlaying());
    // Stopped by hand, so that a voice playing after the next blow must have been started by that
    // blow.
    ch->DamageVoice()->Buffer()->Stop();

    // The smallest hit at the centre takes 16, so 5 points make the blow deadly for any draw. Hit
    // points stop at 0 instead of going negative.
    ch->hp = 5;
    ch->Damage(nullptr, ch->x, ch->y);
    EXPECT_EQ(ch->state, Character::Dead);
    EXPECT_EQ(ch->hp, 0);
    EXPECT_EQ(ch->sequence, 16 + Direction4(ch->angle));
    EXPECT_TRUE(ch->DeathVoice()->Buffer()->IsPlaying());
    EXPECT_FALSE(ch->DamageVoice()->Buffer()->IsPlaying());
    ch->DeathVoice()->Buffer()->Stop();
    EXPECT_EQ(ObjectsOf<DamageCounter>(2).size(), 2u);

    ch->Damage(nullptr, ch->x, ch->y);            // hit again
    ch->Damage(nullptr, ch->x + 100 * Px, ch->y); // and a near miss
    EXPECT_EQ(ch->state, Character::Dead);
    EXPECT_EQ(ch->hp, 0);
    EXPECT_FALSE(ch->DeathVoice()->Buffer()->IsPlaying());
    EXPECT_FALSE(ch->DamageVoice()->Buffer()->IsPlaying());
    // Still the two numbers from the blows it took while alive.
    EXPECT_EQ(ObjectsOf<DamageCounter>(2).size(), 2u);
    for (int i = 0; i < 100; ++i)
        ch->Update(); // the body neither plans nor gets up
    EXPECT_EQ(ch->state, Character::Dead);
}

TEST_F(CharacterTest, ScoreCountsOnlyPointsThePlayersBombsTake) {
    Character* player = SpawnIdle(0, 320 * Px, 240 * Px, true);
    Character* weak = SpawnIdle(1, 100 * Px, 100 * Px, false);
    Character* other = SpawnIdle(2, 500 * Px, 100 * Px, false);
    HighScore = 7;

    // Points are the hit points actually lost: with 10 left, a hit of 16 to 23 scores 10. The high
    // score of 7 is overtaken and rises with it.
    weak->hp = 10;
    weak->Damage(player, weak->x, weak->y); // at least 16 taken, only 10 there
    EXPECT_EQ(battle.score, 10);
    EXPECT_EQ(HighScore, 10);

    player->Damage(player, player->x, player->y); // its own bomb: no points
    EXPECT_EQ(battle.score, 10);
    EXPECT_LT(player->hp, 128);

    other->Damage(weak, other->x, other->y); // an opponent's bomb: no points
    EXPECT_EQ(battle.score, 10);

    weak->Damage(player, weak->x, weak->y); // already dead: nothing left to take
    EXPECT_EQ(battle.score, 10);

    HighScore = 1000;
    // Taken after the opponent's hit above. Two hits of at most 23 cannot use up 128 points, so
    // `other` survives and the whole damage counts.
    const int32_t before = other->hp;
    other->Damage(player, other->x, other->y);
    EXPECT_EQ(battle.score, 10 + before - other->hp);
    // A score below the high score leaves it alone.
    EXPECT_EQ(HighScore, 1000);
}

} // namespace
} // namespace torivela
