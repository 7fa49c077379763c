// The process-wide battle state.
#include "battle/BattleState.h"

#include "battle/BattleField.h"
#include "framework/HighScore.h"

namespace torivela {

BattleState battle;

void AddScore(int32_t points) {
    battle.score += points;
    if (battle.score > HighScore) HighScore = battle.score;
}

} // namespace torivela
