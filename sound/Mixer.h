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

class Mixer {
public:
    static constexpr uint32_t OutputRate = 44100;
    static constexpr uint32_t OutputChannels = 2;

    // A silent buffer of `bytes` bytes in `format`; null when the format is
    // not playable PCM or the size is 0. The buffer lives as long as its
    // owners hold it; the mixer forgets it then.
    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes);

    // Mixes `frames` frames into `out` (interleaved left, right), clipped.
    void Mix(int16_t* out, uint32_t frames);
    // Moves every playing buffer on by `frames` output frames, producing nothing.
    void Advance(uint32_t frames);
    // While the game window is inactive only buffers with global focus are
    // heard; the others keep moving on in silence.
    void SetWindowActive(bool active) { windowActive = active; }
    bool WindowActive() const { return windowActive; }

private:
    void MixLocked(uint32_t frames);

    std::mutex lock;
    std::vector<std::weak_ptr<SoundBuffer>> buffers;
    std::vector<int32_t> accumulator;
    std::vector<int32_t> unheard; // where buffers muted by focus are mixed
    std::atomic<bool> windowActive{true};
};

} // namespace torivela
