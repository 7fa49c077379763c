// The battle field: its shake, its restart, the picture chosen by stage, and
// the shake offset that world objects see.
#include "battle/BattleFixture.h"

#include "battle/BattleField.h"
#include "display/Display.h"
#include "framework/WellKnownObjects.h"

#include <vector>

namespace torivela {
namespace {

// Steps the battle field's vertical shake by hand and checks, through drawn pixels and screen
// positions, that the picture and the world objects follow it. Field creates the object for a
// stage and flushes it into its layer. From then on it is registered in battle.battleField, and
// the offset that world objects see lasts as long as that registration.
class BattleFieldTest : public test::BattleFixture {
protected:
    BattleField* Field(int32_t stage) {
        SpawnParams params;
        params.kind = stage;
        auto* f = static_cast<BattleField*>(services.objects->Add(new BattleField, &params));
        services.objects->FlushPending();
        return f;
    }
};

TEST_F(BattleFieldTest, ShakeBouncesWithShrinkingTurnsAndEndsAfter24Updates) {
    BattleField* field = Field(0);
    field->StartShake();
    std::vector<int32_t> offsets;
    for (int i = 0; i < 24; ++i) {
        field->Update();
        offsets.push_back(field->y);
    }
    // Running sums of the steps -1024, -768, -512 and so on up to +1024: each update adds the
    // speed to y, then 256 to the speed. After nine updates y is back at 0.
    const std::vector<int32_t> firstNine = {-1024, -1792, -2304, -2560, -2560,
                                            -2304, -1792, -1024, 0};
    EXPECT_EQ(std::vector<int32_t>(offsets.begin(), offsets.begin() + 9), firstNine);
    int32_t highest = 0, lowestAfterFirst = 0;
    for (size_t i = 9; i < offsets.size(); ++i) {
        highest = std::max(highest, offsets[i]);
        if (i > 14) lowestAfterFirst = std::min(lowestAfterFirst, offsets[i]);
    }
    // The turns start at speeds 1024, 768, 512 and 256 in alternating directions and last 9 + 7 +
    // 5 + 3 = 24 updates. The second peaks at 768 + 512 + 256 = 1536, the third at -(512 + 256) =
    // -768.
    EXPECT_EQ(highest, 1536);          // +6 pixels
    EXPECT_EQ(lowestAfterFirst, -768); // -3 pixels
    EXPECT_EQ(field->y, 0);
    EXPECT_EQ(field->aux1, 0);
    EXPECT_EQ(field->state, 0);
    for (int i = 0; i < 10; ++i)
        field->Update();
    EXPECT_EQ(field->y, 0); // a finished shake stays still
    EXPECT_EQ(ShakeOffset(), 0);
}

TEST_F(BattleFieldTest, NewShakeRestartsInsteadOfAccumulating) {
    BattleField* field = Field(0);
    field->StartShake();
    // Eleven updates end inside the second turn, at y = 768 + 512 = 1280. A restart that kept this
    // offset would give 256 after the next update instead of -1024.
    for (int i = 0; i < 11; ++i)
        field->Update();
    field->StartShake();
    field->Update();
    EXPECT_EQ(field->y, -1024);
    EXPECT_EQ(ShakeOffset(), -1024);
    for (int i = 0; i < 3; ++i)
        field->Update();
    EXPECT_EQ(field->y, -2560);
}

TEST_F(BattleFieldTest, PictureFollowsStageModuloFiveAndMovesWithTheShake) {
    // Each picture a different shade, as tall as the screen: drawn 10 pixels
    // high, it leaves the bottom rows black until the shake lowers it.
    for (int i = 0; i < 5; ++i) {
        WritePicture(BattleField::PictureNames[i], 640, 480, 0, 0,
                     static_cast<uint8_t>(40 * (i + 1)));
    }
    // 7 % 5 = 2 picks the third picture, whose shade is 40 * 3 = 120.
    BattleField* field = Field(7);
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(10, 10), Pixel(0, 0, 120)); // "batl_03.BMP"
    EXPECT_EQ(ScreenPixel(10, 469), Pixel(0, 0, 120));
    EXPECT_EQ(ScreenPixel(10, 470), 0);
    field->StartShake();
    // y is now -2560, and a negative offset moves the drawing down: the picture's top goes from
    // row -10 to row 0, so it fills the screen. Drawing directly avoids a whole frame, which would
    // advance the shake.
    for (int i = 0; i < 4; ++i)
        field->Update(); // 10 pixels up
    services.display->Clear(0);
    field->Draw();
    EXPECT_EQ(ScreenPixel(10, 479), Pixel(0, 0, 120));
    EXPECT_EQ(ScreenPixel(10, 0), Pixel(0, 0, 120));
}

TEST_F(BattleFieldTest, WorldObjectsLoseTheShakeWhenTheFieldIsGone) {
    BattleField* field = Field(0);
    EXPECT_EQ(battle.battleField, field);
    field->y = -2560;
    GameObject* probe = services.objects->Add(new GameObject, nullptr);
    services.objects->FlushPending();
    probe->y = 100 * 256;
    // Screen positions are worked out here, as y minus the shake: 100 + 10 = 110. The list has to
    // be built again before a changed offset shows in screenY.
    services.objects->BuildDrawList();
    EXPECT_EQ(probe->screenY, 110);
    // Frees the field, so `field` must not be read from here on; the probe is in another layer and
    // survives.
    services.objects->ClearLayer(0);
    EXPECT_EQ(battle.battleField, nullptr);
    services.objects->BuildDrawList();
    EXPECT_EQ(probe->screenY, 100);
}

TEST_F(BattleFieldTest, MissingPictureDrawsNothing) {
    Field(3);
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(320, 240), 0);
}

} // namespace
} // namespace torivela
