// Starting and stopping the sound device.
#include "sound/SoundSystem.h"

#include "platform/AudioDevice.h"
#include "sound/Mixer.h"

#include <atomic>

namespace torivela {

namespace {
// Publishes the mixer of a running device through one atomic pointer. Init stores it only after
// the device has started, and Release withdraws it before stopping the device and destroying the
// mixer.
std::atomic<Mixer*> publishedMixer{nullptr};
}

Mixer* PublishedMixer() {
    return publishedMixer.load();
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() {
    Release();
}

void SoundSystem::Release() {
    // Another SoundSystem may have published its own mixer since; that one must stay.
    if (mixer && publishedMixer.load() == mixer.get()) publishedMixer.store(nullptr);
    if (device) device->Stop();
    device = nullptr;
    mixer.reset();
}

bool SoundSystem::Init(AudioDevice& output) {
    Release();
    failure.clear();
    auto fresh = std::make_unique<Mixer>();
    if (auto error = output.Start(*fresh)) {
        failure = *error;
        return false;
    }
    mixer = std::move(fresh);
    device = &output;
    publishedMixer.store(mixer.get());
    return true;
}

} // namespace torivela
