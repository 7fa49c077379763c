// Frame pacing from the last drawn frame, with the clock's 32-bit wrap.
#include "app/FramePump.h"

namespace torivela {

FramePump::FramePump(Clock& clock, uint32_t framePeriodMs, uint32_t maxSkippedDraws)
    : clock(clock), framePeriodMs(framePeriodMs), maxSkippedDraws(maxSkippedDraws) {
    lastDrawTime = clock.Milliseconds();
}

FramePump::Decision FramePump::Poll() {
    const uint32_t now = clock.Milliseconds();
    if (now - lastDrawTime < framePeriodMs * pendingUpdates) {
        waited = true;
        return Decision::Wait;
    }
    // Late frames skip their draw while few enough have; a frame that waited
    // for its time is drawn.
    if (!waited && pendingUpdates <= maxSkippedDraws) return Decision::LogicOnly;
    waited = false;
    lastDrawTime = now;
    return Decision::Draw;
}

uint32_t FramePump::WaitMs() {
    const uint32_t elapsed = clock.Milliseconds() - lastDrawTime;
    const uint32_t budget = framePeriodMs * pendingUpdates;
    return elapsed < budget ? budget - elapsed : 0;
}

bool FramePump::NextFrameIsDrawn() {
    // Sleeping (rather than spinning) keeps the idle processor load low; the
    // time is re-read after every wake-up so the pacing is the same.
    for (;;) {
        const Decision decision = Poll();
        if (decision != Decision::Wait) return decision == Decision::Draw;
        clock.Sleep(WaitMs());
    }
}

} // namespace torivela
