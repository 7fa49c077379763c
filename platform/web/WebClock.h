// The browser build's millisecond clock: the real clock with the time spent
// held left out, so a game paused while its tab was hidden carries on from
// where it stopped instead of running (or skipping) the missed frames.
#pragma once

#include "platform/SystemClock.h"

namespace torivela::web {

class WebClock : public Clock {
public:
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override { real.Sleep(ms); }

    // Stops the clock (hold) or lets it run on from the value it stopped at.
    void Hold(bool on);
    bool Held() const { return held; }

private:
    torivela::SystemClock real;
    bool held = false;
    uint32_t heldAt = 0;  // real time when the hold began
    uint32_t heldFor = 0; // real time spent held before
};

} // namespace torivela::web
