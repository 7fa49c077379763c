// The software mixer that stands in for the sound device: it owns no buffer,
// but mixes every live SoundBuffer it created into 44.1 kHz stereo 16-bit
// output, or only moves their positions when there is nothing to play to.
#pragma once

#include "sound/SoundBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace torivela {

// Which of the player's two volume settings a buffer follows. Interface
// sounds (the options panel's) follow the effects' volume but are never held.
// Speech (read aloud) is heard at full loudness and never held.
enum class MixGroup { Effects = 0, Music = 1, Interface = 2, Speech = 3 };

class Mixer {
public:
    static constexpr uint32_t OutputRate = 44100;
    static constexpr uint32_t OutputChannels = 2;

    // A silent buffer of `bytes` bytes in `format`; null when the format is
    // not playable PCM or the size is 0. The buffer lives as long as its
    // owners hold it; the mixer forgets it then.
    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                              MixGroup group = MixGroup::Effects);

    // The player's volume for a group, 0 (silent) to 100 (as recorded): a
    // linear factor on top of each buffer's own volume.
    void SetGroupVolume(MixGroup group, int32_t percent);

    // Mixes `frames` frames into `out` (interleaved left, right), clipped.
    void Mix(int16_t* out, uint32_t frames);
    // Output frames Mix has produced since the mixer was made: where the next
    // mixed frame stands in the output (read on any thread).
    uint64_t MixedFrames() const { return mixedFrames; }
    // Moves every playing buffer on by `frames` output frames, producing nothing.
    void Advance(uint32_t frames);
    // While the game window is inactive only buffers with global focus are
    // heard; the others keep moving on in silence.
    void SetWindowActive(bool active) { windowActive = active; }
    bool WindowActive() const { return windowActive; }
    // While held (the game paused) effect buffers neither sound nor move on;
    // released, they play on from where they were. Music is not held.
    void SetEffectsHeld(bool held) { effectsHeld = held; }
    bool EffectsHeld() const { return effectsHeld; }

private:
    void MixLocked(uint32_t frames);

    std::mutex lock;
    struct Entry {
        std::weak_ptr<SoundBuffer> buffer;
        MixGroup group;
    };
    std::vector<Entry> buffers;
    int32_t groupGains[4] = {65536, 65536, 65536, 65536}; // 16.16
    std::vector<int32_t> accumulator;
    std::vector<int32_t> unheard; // where buffers muted by focus are mixed
    std::atomic<bool> windowActive{true};
    std::atomic<bool> effectsHeld{false};
    std::atomic<uint64_t> mixedFrames{0};
};

} // namespace torivela
