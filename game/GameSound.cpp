// Sound requests of the game core, and the listener that observes them.
#include "game/GameSound.h"

#include <utility>

namespace torivela {

namespace {

std::function<void(const SoundRequest&)> requestListener;

void Tell(const SoundRequest& request) {
    if (requestListener) requestListener(request);
}

} // namespace

void PlaySharedSound(SharedSound sound) {
    Tell({SoundRequest::PlayEffect, sound});
}

void StopMusic() {
    Tell({SoundRequest::StopMusic, SharedSound::Explosion});
}

void SetSoundRequestListener(std::function<void(const SoundRequest&)> listener) {
    requestListener = std::move(listener);
}

} // namespace torivela
