// The real-time silent output.
#include "sound/TimerAudio.h"

#include "sound/Mixer.h"

#include <chrono>

namespace torivela {

// Advances the mixer from a background thread at wall-clock speed. Start and the destructor go
// through Stop, which sets the flag, wakes the thread and joins it, so the mixer must live until
// then.
TimerAudio::~TimerAudio() {
    Stop();
}

std::optional<std::string> TimerAudio::Start(Mixer& mixer) {
    Stop();
    stopping = false;
    timer = std::thread([this, &mixer] { Run(mixer); });
    return std::nullopt;
}

void TimerAudio::Stop() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (timer.joinable()) timer.join();
}

void TimerAudio::Run(Mixer& mixer) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    uint64_t framesDone = 0;
    std::unique_lock guard(lock);
    while (!wake.wait_for(guard, milliseconds(10), [&] { return stopping; })) {
        const auto elapsed = duration_cast<microseconds>(steady_clock::now() - start).count();
        // Counted from the start, so rounding never adds up: 441 frames are due at 10 ms and 1102
        // at 25 ms, a second advance of 661.
        const uint64_t due = static_cast<uint64_t>(elapsed) * Mixer::OutputRate / 1000000;
        guard.unlock();
        mixer.Advance(static_cast<uint32_t>(due - framesDone));
        framesDone = due;
        guard.lock();
    }
}

} // namespace torivela
