// ShadowMark: the dark patch on the ground under a character or a bomb,
// fading as its owner rises. The owner kills it together with itself.
#pragma once

#include "battle/BattleSprite.h"

namespace torivela {

// The code a follower (shadow, arrow) sends its owner through Notify when it
// is finalized first, so that the owner forgets it.
inline constexpr int32_t FollowerGone = 2;

class ShadowMark : public BattleSprite {
public:
    static constexpr const char* AnimationName = "Shadow.ani";

    // Reads owner (the GameObject it lies under).
    void Init(const SpawnParams* params) override;
    // Tells a living owner that its shadow is gone.
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // The strength it is drawn with: 256 on the ground, 0 from 256 pixels up.
    int32_t Strength() const;
};

} // namespace torivela
