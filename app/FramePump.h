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
};

} // namespace torivela
