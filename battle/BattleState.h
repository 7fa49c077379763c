// Values the battle objects share: the current battle field, every living
// character, the player's character and the score.
#pragma once

#include "app/PtrList.h"

#include <cstdint>

namespace torivela {

class GameObject;
class Character;

struct BattleState {
    // The field of the current stage; its y field is the shake offset.
    GameObject* battleField = nullptr;
    PtrList<Character> characters;
    Character* player = nullptr;
    int32_t score = 0;
};

extern BattleState battle;

// The battle field's vertical shake in 1/256 pixel, 0 without a field.
int32_t ShakeOffset();

} // namespace torivela
