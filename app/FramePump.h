// Frame pacing: one logic frame per call, paced at a fixed period counted from
// the last drawn frame; when late, frames run without drawing, at most
// `maxSkippedDraws` in a row.
#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace torivela {

class FramePump {
public:
    FramePump(Clock& clock, uint32_t framePeriodMs, uint32_t maxSkippedDraws);

    enum class Decision { Wait, LogicOnly, Draw };
    // Decides the next frame without waiting: Wait when it is early (the
    // caller comes back later, as a browser's animation-frame callback does);
    // a frame that had to wait is always drawn.
    Decision Poll();
    // Milliseconds until the frame that Poll answered Wait for is due.
    uint32_t WaitMs();

    // Decides the next frame, waiting first if it is early. True when the
    // frame is to be drawn; the caller then runs it and calls FrameDrawn.
    bool NextFrameIsDrawn();
    // After a logic-only frame.
    void LogicFrameRun() { ++pendingUpdates; }
    // After a drawn frame.
    void FrameDrawn() { pendingUpdates = 1; }

    uint32_t PendingUpdates() const { return pendingUpdates; }
    uint32_t LastDrawTime() const { return lastDrawTime; }
    void SetLastDrawTime(uint32_t ms) { lastDrawTime = ms; }

private:
    Clock& clock;
    uint32_t framePeriodMs;
    uint32_t maxSkippedDraws;
    uint32_t pendingUpdates = 1;
    uint32_t lastDrawTime = 0;
    bool waited = false; // the frame being decided was found early
};

} // namespace torivela
