// The clocked silent output.
#include "platform/headless/ClockedAudio.h"

#include "sound/Mixer.h"

#include <algorithm>

namespace torivela {

namespace {
// Pump turns the time since Start into a total of output frames and advances the mixer by the
// difference, so rounding never accumulates.
constexpr uint64_t StepFrames = Mixer::OutputRate / 100;
}

std::optional<std::string> ClockedAudio::Start(Mixer& output) {
    mixer = &output;
    startMs = clock.Milliseconds();
    framesDone = 0;
    return std::nullopt;
}

void ClockedAudio::Stop() {
    mixer = nullptr;
}

void ClockedAudio::Pump() {
    if (!mixer) return;
    const uint32_t elapsedMs = clock.Milliseconds() - startMs;
    const uint64_t due = uint64_t{elapsedMs} * Mixer::OutputRate / 1000;
    while (framesDone < due) {
        // At a rate of 44100, 15 ms make 661 frames due: one step of 441, then 220.
        const uint64_t step = std::min(StepFrames, due - framesDone);
        mixer->Advance(static_cast<uint32_t>(step));
        framesDone += step;
    }
}

} // namespace torivela
