// The battle field's picture and shake.
#include "battle/BattleField.h"

#include "anim/AnimCache.h"
#include "battle/BattleState.h"
#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"

namespace torivela {

namespace {

// The picture is drawn this many pixels above the screen, so a picture 20
// pixels taller than the screen covers the shake both ways.
constexpr int32_t PictureRaise = 10;

} // namespace

void BattleField::Init(const SpawnParams* params) {
    layer = 0;
    battle.battleField = this;
    wellKnown.shaker = this;
    // Stage numbers are never negative, but a negative kind must not index
    // before the table.
    const int32_t stage = params ? params->kind : 0;
    const int32_t index = ((stage % 5) + 5) % 5;
    PackArchive* pack = DataPackArchive();
    if (pack && services.animCache)
        picture =
            services.animCache->Images().LoadFromPack(*pack, PictureNames[index], false, true);
}

void BattleField::Finalize() {
    if (picture && services.animCache) services.animCache->Images().Release(picture);
    picture = nullptr;
    if (battle.battleField == this) battle.battleField = nullptr;
    ForgetIfNamed(wellKnown.shaker, this);
}

void BattleField::Update() {
    y += aux1;
    aux1 += state;
    if (y == 0) {
        state = -state;
        aux1 += 2 * state;
        if (aux1 == 0) state = 0;
    }
}

void BattleField::Draw() {
    Display* display = BackBuffer();
    if (!picture || !display) return;
    const Rect whole{0, 0, picture->Width(), picture->Height()};
    picture->DrawTo(*display, 0, -PictureRaise - (y >> 8), &whole, BlendMode::Copy, FullAlpha);
}

void BattleField::StartShake() {
    y = 0;
    aux1 = -1024;
    state = 256;
}

} // namespace torivela
