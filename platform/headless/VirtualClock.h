// A clock that moves only when told: tests and replays advance it, so frame
// pacing is deterministic.
#pragma once

#include "platform/Clock.h"

namespace torivela {

class VirtualClock : public Clock {
public:
    explicit VirtualClock(uint32_t start = 0) : now(start) {}
    uint32_t Milliseconds() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
    void Advance(uint32_t ms) { now += ms; }
    void Set(uint32_t ms) { now = ms; }

private:
    uint32_t now;
};

} // namespace torivela
