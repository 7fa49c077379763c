// The millisecond clock of the frame pump and of mouse double clicks: time
// since start, wrapping at 32 bits.
#pragma once

#include <cstdint>

namespace torivela {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t Milliseconds() = 0;
    // Waits about `ms` milliseconds (a virtual clock simply advances).
    virtual void Sleep(uint32_t ms) = 0;
};

} // namespace torivela
