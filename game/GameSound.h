// The sound requests of the game core: the five shared sound effects by index
// and the music player. Every such request of the title and the screen objects
// goes through these functions.
#pragma once

#include <cstdint>
#include <functional>

namespace torivela {

// The shared effects in their index order.
enum class SharedSound : int32_t {
    Explosion = 0,  // "Explosion.wav"
    WindowOpen = 1, // "WindowOpen.wav"
    GetBomb = 2,    // "GetBomb.wav"
    Cursor = 3,     // "Cursor.wav"
    Decide = 4,     // "Decide.wav"
};

// A request as it was made: a shared effect played, or the music stopped.
struct SoundRequest {
    enum Kind { PlayEffect, StopMusic } kind = PlayEffect;
    SharedSound sound = SharedSound::Explosion;
    bool operator==(const SoundRequest&) const = default;
};

void PlaySharedSound(SharedSound sound);
void StopMusic();

// Sees every request after it was carried out (empty function: none).
void SetSoundRequestListener(std::function<void(const SoundRequest&)> listener);

} // namespace torivela
