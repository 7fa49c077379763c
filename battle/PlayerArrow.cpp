// The player's marker.
#include "battle/PlayerArrow.h"

#include "battle/BattleAssets.h"
#include "battle/ShadowMark.h"
#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/ScreenCapture.h"
#include "framework/Settings.h"

namespace torivela {

namespace {

constexpr int32_t StartHeight = 32768;
constexpr int32_t Height = 24576; // 96 pixels above the owner
constexpr int32_t SpinStep = 8;
constexpr int32_t BobSpeed = 512;
constexpr int32_t BobDrag = 32;
constexpr int32_t RestUpdates = 32;

} // namespace

void PlayerArrow::Init(const SpawnParams* params) {
    owner = params ? params->owner : nullptr;
    if (const auto* o = static_cast<const GameObject*>(owner)) {
        x = o->x;
        y = o->y;
        z = o->z + StartHeight;
    }
    pause = bob = 0;
    speed = BobSpeed;
    LoadSprite(AnimationName);
}

void PlayerArrow::Finalize() {
    if (auto* o = static_cast<GameObject*>(owner)) o->Notify(FollowerGone, this);
    owner = nullptr;
    BattleSprite::Finalize();
}

void PlayerArrow::Update() {
    // A killed arrow may outlive its owner until the next purge.
    const auto* o = static_cast<const GameObject*>(owner);
    if (dead || !o) return;
    x = o->x;
    y = o->y;
    z = o->z - bob + Height;
    counter += SpinStep;
    bob += speed;
    if (speed != 0) {
        speed -= BobDrag;
    } else if (++pause == RestUpdates) {
        pause = 0;
        speed = BobSpeed;
        bob = 0;
    }
    if (counter >= 256) counter = 0;
}

int32_t PlayerArrow::Width() const {
    return counter < 128 ? counter * 2 : (256 - counter) * 2;
}

namespace {

// A solid triangle pointing down at (x, y): `half` wide on each side at the
// top, `half` tall, filled with `colour`.
void Triangle(Display& display, int32_t x, int32_t y, int32_t half, uint32_t colour) {
    for (int32_t row = 0; row < half; ++row) {
        const int32_t w = half - row;
        display.FillRect(x - w, y - half + row, x + w + 1, y - half + row + 1, colour,
                         BlendMode::Copy, FullAlpha);
    }
}

} // namespace

void PlayerArrow::Draw() {
    if (dead) return;
    if (LiveSettings().playerMarker) {
        // A steady white triangle in a black edge: seen on any field.
        if (Display* display = BackBuffer()) {
            Triangle(*display, screenX, screenY + 12, 14, 0);
            Triangle(*display, screenX, screenY + 8, 9, 0xFFFF);
        }
        return;
    }
    const int32_t w = Width();
    DrawObjectFrameScaled(*this, w, 256, tick, BlendMode::Darken, w);
}

} // namespace torivela
