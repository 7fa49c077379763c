// PlayerArrow: the marker that bobs and spins above the player's character.
// The character kills it together with itself.
#pragma once

#include "battle/BattleSprite.h"

namespace torivela {

class PlayerArrow : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Arrow.ani";

    // Reads owner (the player's character).
    void Init(const SpawnParams* params) override;
    // Tells a living owner that its arrow is gone.
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // The drawn width in 1/256 of the full width: 0 edge-on, 256 face-on.
    int32_t Width() const;

private:
    int32_t pause = 0;
    int32_t bob = 0;
};

} // namespace torivela
