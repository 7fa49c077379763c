// The sound requests of the game core: the five shared sound effects and the
// music player. Every such request of the title and the screen objects goes
// through these functions.
#pragma once

#include "framework/GameServices.h"

#include <functional>

namespace torivela {

// A request as it was made: a shared effect played, or the music stopped.
struct SoundRequest {
    enum Kind { PlayEffect, StopMusic } kind = PlayEffect;
    EffectIndex effect = EffectExplosion;
    bool operator==(const SoundRequest&) const = default;
};

// Plays one of the shared effects from its start; nothing without it.
void PlaySharedSound(EffectIndex effect);
void StopMusic();

// Sees every request after it was carried out (empty function: none).
void SetSoundRequestListener(std::function<void(const SoundRequest&)> listener);

} // namespace torivela
