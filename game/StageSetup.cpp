// Building a stage from its number, and turning the mouse into the player's
// orders.
#include "game/StageScene.h"

#include "game/ScreenTransitions.h"

#include <cstdio>

namespace torivela {

void StageScene::StartStage(int32_t number) {
    currentStageNumber = number;
    enemies.Clear();
    FadeIn(0, 8);
    stageTimer = 0;
    stageState = StageAnnouncing;
    char text[32];
    std::snprintf(text, sizeof text, "STAGE %d", number < 5 ? number + 1 : number - 4);
    Announce(text, 32);
}

void StageScene::PlayerControl() {}

} // namespace torivela
