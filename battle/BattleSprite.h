// BattleSprite: the base of the battle objects that show one shared animation
// held in their resource field: loaded by name, given back in Finalize.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class Animation;

class BattleSprite : public GameObject {
public:
    void Finalize() override;

    const Animation* Sprite() const { return static_cast<const Animation*>(resource); }

protected:
    // Replaces the resource with the shared animation `name` (null when missing).
    void LoadSprite(const char* name);
    // The ticks of the current sequence; 0 without an animation.
    int32_t SequenceLength() const;
};

} // namespace torivela
