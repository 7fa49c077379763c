// Sound output to Web Audio. The browser build has no threads, so the mixer
// is run from the main loop: each pass mixes what keeps about a tenth of a
// second queued ahead of the audio clock and hands it to the page's
// AudioWorklet (or its ScriptProcessor fallback). Without a running audio
// context (refused, failed, or --mute) the mixer is only clocked, so effects
// end and music streams as they would.
#pragma once

#include "platform/AudioDevice.h"
#include "platform/Clock.h"

#include <cstdint>
#include <vector>

namespace torivela::web {

class WebAudio : public AudioDevice {
public:
    explicit WebAudio(Clock& clock) : clock(clock) {}
    std::optional<std::string> Start(Mixer& mixer) override;
    void Stop() override;

    // Plays (or clocks) the mixer up to now and a little ahead.
    void Pump();
    // Whether the page's audio output is used; false only clocks the mixer.
    void SetAudible(bool on) { audible = on; }

private:
    void Clocked();

    Clock& clock;
    Mixer* mixer = nullptr;
    bool audible = true;
    bool playing = false;     // frames go to the page's output
    uint64_t framesDone = 0;  // clocked: frames moved on since startMs
    uint32_t startMs = 0;
    double written = 0;       // playing: frames handed to the output
    std::vector<int16_t> chunk;
};

} // namespace torivela::web
