// The process-wide battle state.
#include "battle/BattleState.h"

#include "game/GameObject.h"

namespace torivela {

BattleState battle;

int32_t ShakeOffset() {
    return battle.battleField ? battle.battleField->y : 0;
}

} // namespace torivela
