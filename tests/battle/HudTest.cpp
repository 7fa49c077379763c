// The HUD's lagging hit-point bar, its colours and texts, and the player's
// arrow marker.
#include "battle/BattleFixture.h"

#include "battle/Hud.h"
#include "battle/PlayerArrow.h"
#include "display/Display.h"
#include "framework/HighScore.h"

#include <vector>

namespace torivela {
namespace {

// Checks the values the bar passes through as it slides, the pixels the HUD leaves on screen, and
// the arrow's spin and bob. Where there is a player, it is spawned before the HUD, which starts
// from that player's hit points and closes later gaps a little with each Update. Draw paints the
// value reached so far, so the picture tests set the hit points first and need no Update.
constexpr int32_t Px = 256;

class HudTest : public test::BattleFixture {
protected:
    Hud* AddHud() {
        auto* hud = static_cast<Hud*>(services.objects->Add(new Hud, nullptr));
        services.objects->FlushPending();
        return hud;
    }
    // Red has to be exactly zero, so black and mixed colours fail both this and IsRed.
    bool IsGreen(int32_t x, int32_t y) {
        const Rgb c = services.display->UnpackRgb(ScreenPixel(x, y));
        return c.green > 0 && c.red == 0;
    }
    bool IsRed(int32_t x, int32_t y) {
        const Rgb c = services.display->UnpackRgb(ScreenPixel(x, y));
        return c.red > 0 && c.green == 0;
    }
};

TEST_F(HudTest, BarSlidesTowardTheRealHitPointsWithoutOvershooting) {
    Character* player = Spawn(0, 320 * Px, 240 * Px, true);
    Hud* hud = AddHud();
    EXPECT_EQ(hud->layer, 6);
    EXPECT_EQ(hud->ShownHp(), 32768);
    player->hp = 100;
    hud->Update();
    // The step is (gap + 256) / 16, here (7168 + 256) / 16 = 464 off 32768. The added 256 keeps
    // the step at 16 or more, so the bar does not stall close to its goal; the last step is cut to
    // land on it exactly.
    EXPECT_EQ(hud->ShownHp(), 32304);
    int updates = 1;
    while (hud->ShownHp() != 25600 && updates < 100) {
        hud->Update();
        ++updates;
        ASSERT_GE(hud->ShownHp(), 25600);
    }
    EXPECT_LT(updates, 60);
    EXPECT_EQ(hud->ShownHp(), 25600);
    EXPECT_EQ(hud->BarWidth(), 100);

    player->hp = 128; // never happens in a battle, but the bar rises just as well
    hud->Update();
    EXPECT_EQ(hud->ShownHp(), 25600 + (32768 - 25600 + 256) / 16);
    // Runs on after arrival, so it also shows that the bar stays at its goal.
    for (int i = 0; i < 100; ++i) {
        hud->Update();
        ASSERT_LE(hud->ShownHp(), 32768);
    }
    EXPECT_EQ(hud->ShownHp(), 32768);
}

TEST_F(HudTest, BarIsGreenForWhatIsLeftAndRedForWhatIsLost) {
    struct Case {
        int32_t hp;
        int32_t firstRed; // first red column; green before it from x = 64
    };
    // One column stands for one hit point, so red starts at 64 + hp: for 128 that is 192, just
    // past the bar's last column.
    for (const Case c : {Case{128, 192}, Case{0, 64}, Case{64, 128}}) {
        SCOPED_TRACE(c.hp);
        Character* player = Spawn(0, 320 * Px, 240 * Px, true);
        player->hp = c.hp;
        Hud* hud = AddHud();
        services.display->Clear(0);
        hud->Draw();
        for (int32_t y = 41; y <= 46; ++y) {
            for (int32_t x = 64; x < 192; ++x) {
                if (x < c.firstRed) {
                    ASSERT_TRUE(IsGreen(x, y)) << x << "," << y;
                } else {
                    ASSERT_TRUE(IsRed(x, y)) << x << "," << y;
                }
            }
        }
        // Brightest at the top row, darkest at the bottom.
        const int32_t column = c.firstRed > 64 ? 64 : 100;
        const Rgb top = services.display->UnpackRgb(ScreenPixel(column, 41));
        const Rgb bottom = services.display->UnpackRgb(ScreenPixel(column, 46));
        EXPECT_GT(top.green + top.red, bottom.green + bottom.red);
        EXPECT_EQ(ScreenPixel(63, 40), Pixel(0, 32, 0)); // the outline
        services.objects->ClearLayer(1);
        services.objects->ClearLayer(2);
        services.objects->ClearLayer(6);
    }
}

TEST_F(HudTest, TextsShowTheDisplayedValuesWithBlackDropShadows) {
    EXPECT_EQ(Hud::HpText(5), "HP   5/128");
    EXPECT_EQ(Hud::HpText(128), "HP 128/128");
    EXPECT_EQ(Hud::HighScoreText(1234), "HIGH SCORE 01234");
    // Five leading spaces bring this to the 16 characters of the HIGH SCORE line, so both lines
    // are equally wide.
    EXPECT_EQ(Hud::ScoreText(42), "     SCORE 00042");

    // Every glyph a solid 8 x 12 block: the 16 characters of the HIGH SCORE
    // line cover 64..191 by 7..18, its black silhouette one pixel right and down.
    WritePicture(Hud::FontName, 8 * 16, 12 * 16, 250, 250, 250);
    Spawn(0, 320 * Px, 240 * Px, true);
    HighScore = 99999;
    Hud* hud = AddHud();
    services.display->Clear(Pixel(0, 0, 255));
    hud->Draw();
    const uint16_t text = Pixel(250, 250, 250);
    EXPECT_EQ(ScreenPixel(64, 7), text);
    // The silhouette, spanning 65..192 by 8..19, covers this pixel too, so the text has to be
    // drawn after it.
    EXPECT_EQ(ScreenPixel(191, 18), text);
    EXPECT_EQ(ScreenPixel(192, 19), 0);
    EXPECT_EQ(ScreenPixel(65, 19), 0);
    EXPECT_EQ(ScreenPixel(193, 19), Pixel(0, 0, 255));
    EXPECT_EQ(ScreenPixel(63, 7), Pixel(0, 0, 255));
}

TEST_F(HudTest, DropShadowDarkensBelowAndRightOfTheBarOnly) {
    Spawn(0, 320 * Px, 240 * Px, true);
    Hud* hud = AddHud();
    const uint16_t white = Pixel(255, 255, 255);
    // Darkening would not show on a black screen.
    services.display->Clear(white);
    hud->Draw();
    // The bar's shadow: under its bottom edge (y 48) and right of its right edge (x 192).
    EXPECT_NE(ScreenPixel(120, 49), white);
    EXPECT_NE(ScreenPixel(193, 46), white);
    EXPECT_EQ(ScreenPixel(120, 60), white);
    EXPECT_EQ(ScreenPixel(250, 46), white);
}

TEST_F(HudTest, WithoutAPlayerTheBarShowsNothingLeft) {
    Hud* hud = AddHud();
    hud->Update();
    EXPECT_EQ(hud->ShownHp(), 0);
    services.display->Clear(0);
    hud->Draw();
    EXPECT_TRUE(IsRed(64, 41));
}

TEST_F(HudTest, ArrowSpinsLikeAPlateAndBobsAbovePlayer) {
    Character* player = Spawn(0, 320 * Px, 240 * Px, true);
    auto* arrow = const_cast<PlayerArrow*>(player->Arrow());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->z, 32768);
    EXPECT_EQ(arrow->Width(), 0);
    std::vector<int32_t> widths;
    int32_t lowest = 1 << 30;
    // Sixteen updates widen the arrow from 0 to 256 and sixteen narrow it again; 48 make one and a
    // half spins and take in the lowest point of the bob.
    for (int i = 0; i < 48; ++i) {
        arrow->Update();
        widths.push_back(arrow->Width());
        lowest = std::min(lowest, arrow->z);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(widths[static_cast<size_t>(i)], 16 * (i + 1));
    EXPECT_EQ(widths[16], 240);
    EXPECT_EQ(widths[31], 0);        // counter wrapped at 256
    EXPECT_EQ(lowest, 24576 - 4352); // sunk 17 pixels
    arrow->Update();
    // The bob restarts from 96 pixels up, not from the 128 pixels at which the arrow was created.
    EXPECT_EQ(arrow->z, 24576); // jumped back up after resting
    player->x = 10 * Px;
    arrow->Update();
    EXPECT_EQ(arrow->x, 10 * Px);
}

} // namespace
} // namespace torivela
