// The sound device: the mixer with its output device, published while it runs
// so that effects and music create their buffers through it (and stay silent,
// doing nothing, while there is none).
#pragma once

#include <memory>
#include <string>

namespace torivela {

class AudioDevice;
class Mixer;

class SoundSystem {
public:
    SoundSystem();
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Releases what was held, then starts `device` on a new mixer and
    // publishes it. False, with nothing held, when the device does not start.
    bool Init(AudioDevice& device);
    // Why the last Init failed.
    const std::string& Failure() const { return failure; }

private:
    void Release();

    std::unique_ptr<Mixer> mixer;
    AudioDevice* device = nullptr;
    std::string failure;
};

// The mixer of the running sound device, or null.
Mixer* PublishedMixer();

} // namespace torivela
