// Mixing into the page's audio output from the main loop.
#include "platform/web/WebAudio.h"

#include "sound/Mixer.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

// The page's side, called from the backend.
// Frames the output has played so far, or -1 when there is no running output.
EM_JS(double, WebAudioPlayedFrames, (), {
    const out = window.torivelaAudio;
    return out && out.running() ? out.playedFrames() : -1;
});

// Hands `frames` interleaved stereo 16-bit frames at `samples` to the output.
EM_JS(void, WebAudioQueue, (const int16_t* samples, int frames), {
    window.torivelaAudio.queue(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2), frames);
});

namespace torivela::web {

namespace {

// Frames kept queued ahead of the audio clock: enough to ride out a late
// animation frame, small enough that effects follow the picture.
constexpr double LeadFrames = Mixer::OutputRate / 10.0;
constexpr uint32_t MaxChunkFrames = Mixer::OutputRate / 4;
constexpr uint64_t StepFrames = Mixer::OutputRate / 100;

} // namespace

std::optional<std::string> WebAudio::Start(Mixer& output) {
    mixer = &output;
    playing = false;
    startMs = clock.Milliseconds();
    framesDone = 0;
    return std::nullopt;
}

void WebAudio::Stop() {
    mixer = nullptr;
    playing = false;
}

void WebAudio::Clocked() {
    const uint32_t elapsedMs = clock.Milliseconds() - startMs;
    const uint64_t due = uint64_t{elapsedMs} * Mixer::OutputRate / 1000;
    while (framesDone < due) {
        const uint64_t step = std::min(StepFrames, due - framesDone);
        mixer->Advance(static_cast<uint32_t>(step));
        framesDone += step;
    }
}

void WebAudio::Pump() {
    if (!mixer) return;
    const double played = audible ? WebAudioPlayedFrames() : -1;
    if (played < 0) {
        if (playing) {
            // The output went away: clock on from here.
            playing = false;
            startMs = clock.Milliseconds();
            framesDone = 0;
        }
        Clocked();
        return;
    }
    // After a stall (a hidden tab, a slow start) the output has run dry:
    // continue from its clock rather than replaying the gap.
    if (!playing || written < played) written = played;
    playing = true;
    const double wanted = played + LeadFrames - written;
    if (wanted < 1) return;
    const uint32_t frames = std::min(static_cast<uint32_t>(wanted), MaxChunkFrames);
    chunk.resize(size_t{frames} * Mixer::OutputChannels);
    mixer->Mix(chunk.data(), frames);
    WebAudioQueue(chunk.data(), static_cast<int>(frames));
    written += frames;
}

} // namespace torivela::web
