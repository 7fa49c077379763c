// Battle effects: sparks, damage numbers, shadows and dust, with their
// timings, motions and strengths.
#include "battle/BattleFixture.h"

#include "battle/Bomb.h"
#include "blit/BlendMode.h"

#include "battle/DamageCounter.h"
#include "battle/DustEffects.h"
#include "battle/Explosion.h"
#include "battle/ShadowMark.h"
#include "display/Display.h"

#include <functional>
#include <utility>
#include <vector>

namespace torivela {
namespace {

// Puts effects into the fixture's object lists, steps them with Update and compares position, age
// and strength with values worked out by hand. Positions and speeds are in 1/256 pixel, so an
// expected value is a pixel count times 256. The last test turns to the screen: it blends a single
// pixel per case itself and demands that colour, and a known area, from what the effect drew.
constexpr int32_t Px = 256;

class EffectsTest : public test::BattleFixture {
protected:
    // T must derive from GameObject: the downcast is unchecked and holds only because the object
    // was just made as a T. Tests use the pointer but leave deleting to the object lists.
    template <typename T> T* Add(const SpawnParams& params) {
        auto* object = static_cast<T*>(services.objects->Add(new T, &params));
        services.objects->FlushPending();
        return object;
    }
};

TEST_F(EffectsTest, SparkBurnsThroughItsAnimationAndDiesOnItsThirtySecondUpdate) {
    WriteEffectAnimation("Spark.ani", 4);
    SpawnParams params;
    params.x = 100 * Px;
    params.y = 100 * Px;
    params.z = 8192;
    params.angle = 0;
    params.speed = 1024;
    Spark* spark = Add<Spark>(params);
    EXPECT_EQ(spark->x, 100 * Px + 256 * 8); // starts 8 pixels out
    EXPECT_EQ(spark->z, 8192 + 256 * 8);
    EXPECT_EQ(spark->ShownTick(), 0);
    std::vector<int32_t> ticks;
    int n = 0;
    while (!spark->dead && n < 100) {
        spark->Update();
        ++n;
        ticks.push_back(spark->ShownTick());
    }
    EXPECT_EQ(n, 32);
    // Index 7 is the eighth update. Speed drops 32 an update, so 8 x 32 = 256 is gone and 4 frames
    // x 256 / 1024 gives tick 1; after 31 updates 992 x 4 / 1024 = 3.875 is cut to 3.
    EXPECT_EQ(ticks[7], 1);  // 256 of 1024 slowed: a quarter through
    EXPECT_EQ(ticks[30], 3); // the last tick before it dies
}

TEST_F(EffectsTest, DamageCounterReleasesDigitsMostSignificantFirst) {
    struct Case {
        int32_t amount;
        std::vector<std::pair<int32_t, int32_t>> digitsAndOffsets; // digit, x offset in pixels
    };
    // The first of several digits stands 24 pixels left of the spawn point and each later one 24
    // pixels further right; a lone digit stands at the spawn point itself. An amount of 0 still
    // yields one digit.
    const Case cases[] = {
        {135, {{1, -24}, {3, 0}, {5, 24}}},
        {42, {{4, -24}, {2, 0}}},
        {0, {{0, 0}}},
        {7, {{7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        SpawnParams params;
        params.x = 300 * Px;
        params.y = 200 * Px;
        params.z = 1000;
        params.angle = 64;
        params.speed = 2048;
        params.value = c.amount;
        DamageCounter* counter = Add<DamageCounter>(params);
        std::vector<int> releasedOn;
        for (int n = 1; n <= 40 && !counter->dead; ++n) {
            const size_t before = ObjectsOf<DamageDigit>(4).size();
            counter->Update();
            if (ObjectsOf<DamageDigit>(4).size() > before) releasedOn.push_back(n);
        }
        const auto digits = ObjectsOf<DamageDigit>(4);
        ASSERT_EQ(digits.size(), c.digitsAndOffsets.size());
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(digits[i]->tick, c.digitsAndOffsets[i].first);
            EXPECT_EQ(digits[i]->x, 300 * Px + c.digitsAndOffsets[i].second * Px);
            EXPECT_EQ(digits[i]->z, 1000 + 8192);
            EXPECT_EQ(releasedOn[i], 1 + 6 * static_cast<int>(i));
        }
        EXPECT_TRUE(counter->dead);
        // Digits left on layer 4 would be counted as part of the next amount.
        services.objects->ClearLayer(2);
        services.objects->ClearLayer(4);
    }
}

TEST_F(EffectsTest, DigitUnfoldsGlowsDriftsBackAndShrinksAwayInSixtyFourUpdates) {
    SpawnParams params;
    params.x = 300 * Px;
    params.y = 200 * Px;
    params.angle = 0; // the hit character faced right: the digit drifts left
    params.speed = 2048;
    params.value = 3;
    DamageDigit* digit = Add<DamageDigit>(params);
    EXPECT_EQ(digit->tick, 3);
    EXPECT_EQ(digit->Brighten(), 256);
    int n = 0;
    std::vector<int32_t> states;
    while (!digit->dead && n < 100) {
        digit->Update();
        states.push_back(digit->state);
        ++n;
    }
    EXPECT_EQ(n, 64);
    // The three states last 16, 32 and 16 updates: index 15 is update 16, where state 1 begins,
    // index 47 is update 48, where state 2 begins, and the digit dies on update 64.
    EXPECT_EQ(states[14], 0);
    EXPECT_EQ(states[15], 1);
    EXPECT_EQ(states[46], 1);
    EXPECT_EQ(states[47], 2);
    EXPECT_EQ(digit->Brighten(), 0);
    // 2048 slowing by 64: 2048 + 1984 + ... + 64 = 33792 to the left.
    EXPECT_EQ(digit->x, 300 * Px - 33792);
    EXPECT_EQ(digit->y, 200 * Px);
}

TEST_F(EffectsTest, ShadowFollowsItsOwnerAndFadesWithHeight) {
    WriteEffectAnimation("Shadow.ani", 1);
    GameObject* owner = services.objects->Add(new GameObject, nullptr);
    owner->x = 50 * Px;
    owner->y = 60 * Px;
    SpawnParams params;
    params.owner = owner;
    ShadowMark* shadow = Add<ShadowMark>(params);
    EXPECT_EQ(shadow->layer, 1);
    EXPECT_EQ(shadow->x, 50 * Px);
    owner->x = 70 * Px;
    owner->z = 128 * Px;
    shadow->Update();
    EXPECT_EQ(shadow->x, 70 * Px);
    EXPECT_EQ(shadow->Strength(), 128);
    owner->z = 300 * Px;
    // No Update lies between, so Strength works from the owner's height at the moment of the call.
    // At 300 pixels 256 - 300 would be -44, which is held at 0.
    EXPECT_EQ(shadow->Strength(), 0);
    owner->z = 0;
    EXPECT_EQ(shadow->Strength(), 256);

    // Subtracting white at full strength leaves black under the shadow.
    services.display->Clear(Pixel(255, 255, 255));
    services.objects->BuildDrawList();
    shadow->Draw();
    // The shadow stands at column 70 since its Update, at full strength with its owner back on the
    // ground. Column 80 lies beyond the picture and has to stay white.
    EXPECT_EQ(ScreenPixel(70, 60), 0);
    EXPECT_EQ(ScreenPixel(80, 60), Pixel(255, 255, 255));
}

TEST_F(EffectsTest, SmokeDriftsRisesAndEndsWithItsAnimation) {
    WriteEffectAnimation("Smoke.ani", 10);
    SpawnParams params;
    params.angle = 0;
    params.speed = 64;
    params.value = 100;
    Smoke* smoke = Add<Smoke>(params);
    smoke->Update();
    // The smoke moves first and slows afterwards: this step uses the full speed 64 and rise 100,
    // and only then do both lose 32, leaving 32 and 68.
    EXPECT_EQ(smoke->x, 64);
    EXPECT_EQ(smoke->z, 100);
    EXPECT_EQ(smoke->aux2, 68);
    EXPECT_EQ(smoke->speed, 32);
    // This makes nine updates. Speed reached 0 on the second and is held there instead of going
    // negative; the tenth update uses up the ten-frame animation.
    for (int i = 0; i < 8; ++i)
        smoke->Update();
    EXPECT_FALSE(smoke->dead);
    EXPECT_EQ(smoke->speed, 0);
    smoke->Update();
    EXPECT_TRUE(smoke->dead);
}

// The one colour the effect's pixels take on a background, as a draw of
// `sprite` with `mode` and `alpha` would make it.
uint16_t Blended(uint16_t sprite, uint16_t background, int32_t mode, int32_t alpha, bool scaled) {
    Surface from(1, 1), onto(1, 1);
    from.SetPixel(0, 0, sprite);
    onto.SetPixel(0, 0, background);
    // Digits are drawn stretched, so their expected colour comes through the same call, rounding
    // included.
    if (scaled) {
        from.DrawStretched(onto, {0, 0, 1, 1}, from.FullRect(), mode, alpha);
    } else {
        from.DrawTo(onto, 0, 0, nullptr, mode, alpha);
    }
    return onto.PixelAt(0, 0);
}

// How each effect draws: the changed screen pixels must all be the sprite
// colour blended with the stated mode and alpha, and there must be `area` of them.
TEST_F(EffectsTest, EachEffectDrawsWithItsBlendModeAndAlpha) {
    const uint16_t sprite = Pixel(96, 64, 32), background = Pixel(64, 64, 64);
    for (const char* name : {"Smoke", "Ripple", "Explosion", "Spark", "Bomb", "Shadow", "Number"}) {
        WritePicture(std::string(name) + ".bmp", 80, 8, 96, 64, 32);
        AniFile file;
        file.imageName = std::string(name) + ".bmp";
        std::vector<AniFrame> frames;
        for (uint32_t i = 0; i < 10; ++i) {
            // Ten 8 x 8 cells side by side, all in one colour, so the result does not depend on
            // the frame an effect has reached or the digit it shows.
            file.cells.push_back({8 * static_cast<int32_t>(i), 0, 8, 8, 4, 4, 0});
            frames.push_back({i, 1});
        }
        file.sequences.push_back(frames);
        WriteAnimation(std::string(name) + ".ani", file);
    }
    WriteVoice("Explosion.wav");
    SpawnParams params;
    params.x = 200 * Px;
    params.y = 200 * Px;
    params.speed = 512;
    struct Case {
        const char* what;
        std::function<GameObject*()> make;
        int32_t mode, alpha, area;
    };
    const Case cases[] = {
        {"smoke", [&] { return Add<Smoke>(params); }, BlendMode::Add, 128, 64},
        {"ripple", [&] { return Add<Ripple>(params); }, BlendMode::Add, 128, 64},
        {"explosion", [&] { return Add<Explosion>(params); }, BlendMode::Add, 256, 64},
        {"spark", [&] { return Add<Spark>(params); }, BlendMode::Add, 256, 64},
        {"bomb", [&] { return Add<Bomb>(params); }, BlendMode::Copy, 256, 64},
        // A digit unfolds at (256, counter x 16) with Brighten by its glow.
        {"digit growing",
         [&] {
             // Eight updates open half the height: 8 x 16 = 128 of 256, so 4 of 8 rows at full
             // width. The glow has lost 8 an update, from 256 to 192.
             DamageDigit* digit = Add<DamageDigit>(params);
             for (int i = 0; i < 8; ++i)
                 digit->Update();
             return digit;
         },
         BlendMode::Brighten, 256 - 8 * 8, 8 * 4},
        // ... and shrinks at (s, s), s = (16 - counter) x 16, with Darken by s.
        {"digit shrinking",
         [&] {
             // Unfolding takes 16 updates and the full-size state 32, then four go into shrinking:
             // s = (16 - 4) x 16 = 192, and 8 x 192 / 256 leaves 6 pixels a side.
             DamageDigit* digit = Add<DamageDigit>(params);
             for (int i = 0; i < 16 + 32 + 4; ++i)
                 digit->Update();
             return digit;
         },
         BlendMode::Darken, 192, 6 * 6},
    };
    for (const Case& c : cases) {
        GameObject* effect = c.make();
        services.display->Clear(background);
        services.objects->BuildDrawList();
        effect->Draw();
        const uint16_t expected =
            Blended(sprite, background, c.mode, c.alpha, std::string(c.what).starts_with("digit"));
        int changed = 0, wrong = 0;
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                const uint16_t p = ScreenPixel(x, y);
                // A covered pixel that kept the background colour would be missed here, so each
                // blend in the table has to change that colour for the area to come out right.
                if (p == background) continue;
                ++changed;
                wrong += p != expected;
            }
        }
        EXPECT_EQ(changed, c.area) << c.what;
        EXPECT_EQ(wrong, 0) << c.what;
        for (int layer = 0; layer < 8; ++layer)
            services.objects->ClearLayer(layer);
        services.objects->FlushPending();
    }
}

} // namespace
} // namespace torivela
