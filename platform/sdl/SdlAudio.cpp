// The SDL audio device.
#include "platform/sdl/SdlAudio.h"

#include "platform/sdl/SdlPtr.h"
#include "sound/Mixer.h"

namespace torivela::sdl {

// Plays the mixer through an SDL device whose callback runs on SDL's own audio thread and fills
// each buffer it is asked for. Start stores the mixer before opening the device, since the
// callback uses that pointer unchecked. Stop closes the device first, which ends the callbacks,
// and only then clears the pointer.
SdlAudio::~SdlAudio() {
    Stop();
}

std::optional<std::string> SdlAudio::Start(Mixer& output) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SdlError("cannot start SDL audio");
    started = true;
    mixer = &output;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(Mixer::OutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Mixer::OutputChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::string error = SdlError("cannot open an audio device");
        Stop();
        return error;
    }
    // SDL opens a device paused; no callback runs until this call.
    SDL_PauseAudioDevice(device, 0);
    return std::nullopt;
}

void SdlAudio::Stop() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    mixer = nullptr;
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started = false;
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // SDL gives the length in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const auto frames = static_cast<uint32_t>(length) / (2 * Mixer::OutputChannels);
    audio->mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace torivela::sdl
