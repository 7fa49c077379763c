// The stop-signal flag and its handler.
#include "app/StopSignal.h"

#include <csignal>

namespace torivela {

namespace {

// A type that a signal handler may write; volatile makes the frame loop read it afresh.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int signal) {
    if (stopRequested) {
        // With this handler still installed, the raised signal would only come back here.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopRequested = 1;
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
    return stopRequested != 0;
}

} // namespace torivela
