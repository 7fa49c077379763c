// The SDL sound output: an audio device at 44.1 kHz stereo 16-bit whose
// callback pulls from the engine's mixer.
#pragma once

#include "platform/AudioDevice.h"

#include <SDL.h>

namespace torivela::sdl {

class SdlAudio : public AudioDevice {
public:
    ~SdlAudio() override;
    std::optional<std::string> Start(Mixer& mixer) override;
    void Stop() override;

private:
    static void Callback(void* self, Uint8* stream, int length);

    Mixer* mixer = nullptr;
    SDL_AudioDeviceID device = 0;
    bool started = false;
};

} // namespace torivela::sdl
