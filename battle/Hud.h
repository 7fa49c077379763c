// Hud: the battle's heads-up display in the top-left corner: the character
// icon, the hit-point bar that slides toward the player's real hit points, and
// the "HP", "HIGH SCORE" and "SCORE" lines, all with soft drop shadows.
#pragma once

#include "battle/BattleSprite.h"
#include "text/BitmapFont.h"

#include <memory>
#include <string>

namespace torivela {

class Surface;

class Hud : public BattleSprite {
public:
    static constexpr const char* IconName = "Icon.ani";
    static constexpr const char* FontName = "Font1.bmp";

    // Reads nothing; the player's character should exist already (without one
    // the bar shows 0 hit points).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // Hit points x 256 as the bar shows them.
    int32_t ShownHp() const { return shownHp; }
    // The bar's green part in pixels, 0 to 128.
    int32_t BarWidth() const;

    static std::string HpText(int32_t hp);
    static std::string HighScoreText(int32_t score);
    static std::string ScoreText(int32_t score);

private:
    void DrawShadowedText(Surface& dest, const std::string& text, int32_t left, int32_t top) const;

    std::unique_ptr<BitmapFont> font;
    int32_t shownHp = 0;
};

// A soft shadow `width` pixels wide along the right and bottom edges of the
// rectangle (left, top)-(right, bottom): black lines of growing strength.
void DropShadow(Surface& dest, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int32_t width);

} // namespace torivela
