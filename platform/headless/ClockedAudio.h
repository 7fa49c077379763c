// Sound output that plays nothing: each Pump moves the mixer on by the time
// its clock has advanced since the start, so that effects end and the music
// worker is woken just as with a real device. With the headless window's
// virtual clock this is deterministic.
#pragma once

#include "platform/AudioDevice.h"
#include "platform/Clock.h"

#include <cstdint>

namespace torivela {

class ClockedAudio : public AudioDevice {
public:
    explicit ClockedAudio(Clock& clock) : clock(clock) {}

    std::optional<std::string> Start(Mixer& mixer) override;
    void Stop() override;
    // Catches the mixer up with the clock, 10 ms at a time.
    void Pump();

private:
    Clock& clock;
    Mixer* mixer = nullptr;
    uint32_t startMs = 0;
    uint64_t framesDone = 0;
};

} // namespace torivela
