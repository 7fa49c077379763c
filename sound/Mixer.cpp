// Mixing every live buffer.
#include "sound/Mixer.h"

#include <algorithm>

namespace torivela {

namespace {
// Output frames mixed in one pass; longer requests are split, which also
// keeps position notifications in step with the output.
constexpr uint32_t PassFrames = 512;
} // namespace

// Returns null for a size below one frame. The list holds weak pointers, and entries of buffers
// already released are removed here.
std::shared_ptr<SoundBuffer> Mixer::CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                                 MixGroup group) {
    if (!IsPlayablePcm(format) || bytes < format.blockAlign) return nullptr;
    auto buffer = std::make_shared<SoundBuffer>(format, bytes);
    std::lock_guard guard(lock);
    std::erase_if(buffers, [](const Entry& entry) { return entry.buffer.expired(); });
    buffers.push_back({buffer, group});
    return buffer;
}

void Mixer::SetGroupVolume(MixGroup group, int32_t percent) {
    std::lock_guard guard(lock);
    // Percent becomes a 16.16 factor: 50 gives 32768. Multiplying first keeps the precision, and
    // the clamp keeps the product within 32 bits.
    groupGains[static_cast<int>(group)] = std::clamp(percent, 0, 100) * 65536 / 100;
    if (group == MixGroup::Effects)
        groupGains[static_cast<int>(MixGroup::Interface)] = groupGains[static_cast<int>(group)];
}

// The caller must hold the lock. Sums stay 32-bit, so clipping waits until Mix has added up all
// the buffers.
void Mixer::MixLocked(uint32_t frames) {
    accumulator.assign(size_t{frames} * OutputChannels, 0);
    // Read once, because the flag can change during the loop and unheard is sized only when this
    // copy is false.
    const bool active = windowActive;
    if (!active) unheard.assign(size_t{frames} * OutputChannels, 0);
    const bool held = effectsHeld;
    for (auto& entry : buffers) {
        // Skipping MixInto is what keeps a held buffer's position still.
        if (held && entry.group == MixGroup::Effects) continue;
        auto buffer = entry.buffer.lock();
        if (!buffer) continue;
        const bool heard = active || buffer->GlobalFocus();
        // Unheard buffers are still mixed, into a discarded array, so that their positions move
        // on.
        buffer->MixInto(heard ? accumulator.data() : unheard.data(), frames,
                        groupGains[static_cast<int>(entry.group)]);
    }
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard guard(lock);
    mixedFrames += frames;
    while (frames > 0) {
        const uint32_t pass = std::min(frames, PassFrames);
        MixLocked(pass);
        for (size_t i = 0; i < size_t{pass} * OutputChannels; ++i)
            out[i] = static_cast<int16_t>(std::clamp(accumulator[i], -32768, 32767));
        out += size_t{pass} * OutputChannels;
        frames -= pass;
    }
}

// Runs the same passes as Mix but drops the sums and leaves mixedFrames unchanged.
void Mixer::Advance(uint32_t frames) {
    std::lock_guard guard(lock);
    while (frames > 0) {
        const uint32_t pass = std::min(frames, PassFrames);
        MixLocked(pass);
        frames -= pass;
    }
}

} // namespace torivela
