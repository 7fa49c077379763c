// The process-wide battle state.
#include "battle/BattleState.h"

#include "app/HighScore.h"
#include "battle/BattleField.h"

namespace torivela {

BattleState battle;

int32_t ShakeOffset() {
    return battle.battleField ? battle.battleField->y : 0;
}

void AddScore(int32_t points) {
    battle.score += points;
    if (battle.score > HighScore) HighScore = battle.score;
}

} // namespace torivela
