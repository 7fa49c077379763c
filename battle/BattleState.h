// Values the battle objects share: the current battle field, every living
// character, the player's character and the score.
#pragma once

#include "core/PtrList.h"

#include <cstdint>

namespace torivela {

class BattleField;
class Character;

struct BattleState {
    // The field of the current stage; its y field is the shake offset.
    BattleField* battleField = nullptr;
    // Every character between its Init and its Finalize, in creation order.
    PtrList<Character> characters;
    Character* player = nullptr;
    int32_t score = 0;
};

extern BattleState battle;

// Adds points taken by the player's bombs; the high score follows the score.
void AddScore(int32_t points);

} // namespace torivela
