// The frame loop's note of the last logic frame that ended (frame, score,
// scene): what a crash report says. Lock-free, so a signal handler on any
// thread reads the last whole note.
#pragma once

#include <cstdint>

namespace torivela {

struct CrashFrameNote {
    int64_t frame = 0;
    // Frames run, the paused ones (options panel, history) included: what a
    // replay's --frames counts.
    int64_t framesRun = 0;
    int64_t score = 0;
    int32_t scene = 0;
};

void NoteCrashFrame(int64_t frame, int64_t framesRun, int64_t score, int32_t scene);
// Async-signal-safe.
CrashFrameNote LastCrashFrameNote() noexcept;

// For tests: TORIVELA_ABORT_AT_FRAME=N in the environment makes the game
// call abort() as logic frame N ends, to crash from inside the game.
void ReadCrashTestTrigger();

} // namespace torivela
