// Frame pacing from the last drawn frame, with the clock's 32-bit wrap.
#include "app/FramePump.h"

namespace torivela {

FramePump::FramePump(Clock& clock, uint32_t framePeriodMs, uint32_t maxSkippedDraws)
    : clock(clock), framePeriodMs(framePeriodMs), maxSkippedDraws(maxSkippedDraws) {
    lastDrawTime = clock.Milliseconds();
}

bool FramePump::NextFrameIsDrawn() {
    uint32_t now = clock.Milliseconds();
    uint32_t budget = framePeriodMs * pendingUpdates;
    if (now - lastDrawTime >= budget) {
        if (pendingUpdates <= maxSkippedDraws) return false;
    } else {
        // Early: wait for the budget. Sleeping (rather than spinning) keeps the
        // idle processor load low; the time is re-read after every wake-up so
        // the pacing is the same.
        while ((now - lastDrawTime) < framePeriodMs * pendingUpdates) {
            clock.Sleep(framePeriodMs * pendingUpdates - (now - lastDrawTime));
            now = clock.Milliseconds();
        }
    }
    lastDrawTime = now;
    return true;
}

} // namespace torivela
