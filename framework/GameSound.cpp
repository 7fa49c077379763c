// Sound requests of the game core, and the listener that observes them.
#include "framework/GameSound.h"

#include "sound/MusicStream.h"
#include "sound/SoundEffect.h"

#include <utility>

namespace torivela {

namespace {

// Carries out sound requests on the shared services, then reports them to one optional listener.
std::function<void(const SoundRequest&)> requestListener;

void Tell(const SoundRequest& request) {
    if (requestListener) requestListener(request);
}

} // namespace

void PlaySharedSound(EffectIndex effect) {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    if (effect < 0 || effect >= static_cast<int>(services.effects.size())) return;
    if (SoundEffect* sound = services.effects[static_cast<size_t>(effect)].get()) sound->Play();
    // Reported even when the effect's slot is empty.
    Tell({SoundRequest::PlayEffect, effect});
}

void StopMusic() {
    if (services.music) services.music->Stop();
    // The effect is a fixed filler, so all stop requests compare equal.
    Tell({SoundRequest::StopMusic, EffectExplosion});
}

void SetSoundRequestListener(std::function<void(const SoundRequest&)> listener) {
    requestListener = std::move(listener);
}

} // namespace torivela
