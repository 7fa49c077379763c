// The real millisecond clock: time since the clock was made, wrapping at 32 bits.
#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace torivela {

class SystemClock : public Clock {
public:
    SystemClock();
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;

private:
    std::chrono::steady_clock::time_point start;
};

} // namespace torivela
