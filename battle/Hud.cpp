// The battle HUD.
#include "battle/Hud.h"

#include "anim/Animation.h"
#include "battle/BattleAssets.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "blit/BlendMode.h"
#include "core/PixelFormat.h"
#include "display/Display.h"
#include "framework/HighScore.h"
#include "framework/ScreenCapture.h"

#include <cstdio>

namespace torivela {

namespace {

// Draws the player's hit points and the scores, carrying one value, shownHp, from update to
// update. Init starts it at the player's present hit points, Update slides it toward them, and
// Draw takes both the bar and the number from it, so the two agree during a slide. Hit points are
// scaled by 256 to let the slide move in fractions of a point.
constexpr int32_t HudX = 128;
constexpr int32_t HudY = 32;
constexpr int32_t BarLength = 128;

int32_t PlayerHp() {
    return battle.player ? battle.player->hp * 256 : 0;
}

std::string Format(const char* format, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

} // namespace

std::string Hud::HpText(int32_t hp) {
    return Format("HP %3d/128", hp);
}

std::string Hud::HighScoreText(int32_t score) {
    return Format("HIGH SCORE %05d", score);
}

std::string Hud::ScoreText(int32_t score) {
    return Format("     SCORE %05d", score);
}

void Hud::Init(const SpawnParams*) {
    layer = 6;
    x = HudX;
    y = HudY;
    shownHp = PlayerHp();
    LoadSprite(IconName);
    if (PackArchive* pack = DataPackArchive())
        font = std::make_unique<BitmapFont>(*pack, FontName, 8, 12, false, true);
    else
        font = std::make_unique<BitmapFont>();
}

void Hud::Finalize() {
    font.reset();
    BattleSprite::Finalize();
}

void Hud::Update() {
    const int32_t target = PlayerHp();
    if (shownHp > target) {
        // Each update closes about a sixteenth of the gap: 10 points lost is a gap of 2560 and a
        // first step of -176. The extra 256 keeps small gaps from dividing to 0 and stalling the
        // bar, and the clamp below catches the overshoot this causes.
        shownHp += (target - shownHp - 256) / 16;
        if (shownHp < target) shownHp = target;
    } else if (shownHp < target) {
        shownHp += (target - shownHp + 256) / 16;
        if (shownHp > target) shownHp = target;
    }
}

int32_t Hud::BarWidth() const {
    // Full hit points are 128 * 256 = 32768, so 64 points (16384) give 64 pixels.
    return (shownHp * BarLength) / 32768;
}

void Hud::DrawShadowedText(Surface& dest, const std::string& text, int32_t left,
                           int32_t top) const {
    // The shadow has to be drawn first, or it would cover parts of the text.
    font->DrawString(dest, text, left + 1, top + 1, BlendMode::Silhouette, PackRgb(0, 0, 0));
    font->DrawString(dest, text, left, top, BlendMode::Copy, FullAlpha);
}

void Hud::Draw() {
    Display* display = BackBuffer();
    if (!display) return;
    const int32_t X = x;
    const int32_t Y = y;
    if (const Animation* icon = Sprite())
        icon->DrawFrame(*display, X - 96, Y, 0, 0, BlendMode::Copy, FullAlpha);
    const int32_t w = BarWidth();
    display->RectOutline(X - 65, Y + 8, X + 65, Y + 16, PackRgb(0, 32, 0), BlendMode::Copy,
                         FullAlpha);
    display->Gradient(X - 64, Y + 9, X - 64 + w, Y + 15, 0, 255, 0, 0, 64, 0, BlendMode::Copy,
                      FullAlpha);
    // The red part starts where the green one ends, so together they always span the 128 pixels of
    // the bar.
    display->Gradient(X - 64 + w, Y + 9, X + 64, Y + 15, 255, 0, 0, 64, 0, 0, BlendMode::Copy,
                      FullAlpha);
    DropShadow(*display, X - 112, Y - 16, X - 80, Y + 16, 6);
    DropShadow(*display, X - 64, Y + 8, X + 64, Y + 16, 4);
    if (!font) return;
    // The shift drops the fraction, so a value sliding through 99.5 points reads 99.
    DrawShadowedText(*display, HpText(shownHp >> 8), X - 16, Y + 6);
    DrawShadowedText(*display, HighScoreText(HighScore), X - 64, Y - 25);
    DrawShadowedText(*display, ScoreText(battle.score), X - 64, Y - 9);
}

void DropShadow(Surface& dest, int32_t l, int32_t t, int32_t r, int32_t b, int32_t n) {
    const uint32_t black = PackRgb(0, 0, 0);
    const int32_t h = n >> 1;
    for (int32_t k = 0; k < n; ++k) {
        // This line and the next soften the two ends of the shadow, which start n / 2 pixels in
        // from the top and left corners and strengthen with k.
        dest.Line(r, t + h + k, r + n - k, t + h + k, black, BlendMode::Alpha, 32 * k);
        dest.Line(l + h + k, b, l + h + k, b + n - k, black, BlendMode::Alpha, 32 * k);
        // The two long sides are strongest at the rectangle and fade outward: with n = 6 the
        // strength falls from 192 at k = 0 to 32 at k = 5.
        dest.Line(r + k, t + h + n - k, r + k, b + 1 + k, black, BlendMode::Alpha, 32 * (n - k));
        dest.Line(l + h + n - k, b + k, r + k, b + k, black, BlendMode::Alpha, 32 * (n - k));
    }
}

} // namespace torivela
