// The steady system clock in whole milliseconds.
#include "platform/SystemClock.h"

#include <thread>

namespace torivela {

// Milliseconds counts from construction on the steady clock, so changes to the system's date
// cannot move it; the count wraps after about 49.7 days.
SystemClock::SystemClock() : start(std::chrono::steady_clock::now()) {}

uint32_t SystemClock::Milliseconds() {
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SystemClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace torivela
