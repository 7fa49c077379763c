// Loading, releasing and drawing the battle objects' animations from the data
// pack. A missing pack, cache or file leaves a null animation, which draws
// nothing and has no ticks.
#pragma once

#include <cstdint>

namespace torivela {

class Animation;
class GameObject;

// The shared animation `name` from the data pack, or null.
Animation* LoadBattleAnimation(const char* name);
// Gives the animation back to the cache and clears the pointer.
void ReleaseBattleAnimation(Animation*& animation);
// The ticks of `sequence`, 0 for a missing animation or sequence.
int32_t SequenceTicks(const Animation* animation, int32_t sequence);

// Draws the object's animation (its resource) at its screen position with its
// sequence and tick; optionally scaled and with another tick.
void DrawObjectFrame(const GameObject& object, int32_t mode, int32_t alpha);
void DrawObjectTick(const GameObject& object, int32_t tick, int32_t mode, int32_t alpha);
void DrawObjectFrameScaled(const GameObject& object, int32_t scaleX, int32_t scaleY, int32_t tick,
                           int32_t mode, int32_t alpha);

} // namespace torivela
