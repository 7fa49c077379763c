// Two notes: the frame loop fills the one not in use, then switches, so a
// reader always sees a whole note, even when it interrupts the filling.
#include "app/CrashNote.h"

#include <atomic>
#include <cstdlib>

namespace torivela {

namespace {
CrashFrameNote notes[2];
std::atomic<int> noteInUse{0};
int64_t abortAtFrame = -1;
} // namespace

void NoteCrashFrame(int64_t frame, int64_t framesRun, int64_t score, int32_t scene) {
    const int next = 1 - noteInUse.load(std::memory_order_relaxed);
    notes[next] = CrashFrameNote{frame, framesRun, score, scene};
    noteInUse.store(next, std::memory_order_release);
    if (frame == abortAtFrame) std::abort();
}

CrashFrameNote LastCrashFrameNote() noexcept {
    return notes[noteInUse.load(std::memory_order_acquire)];
}

void ReadCrashTestTrigger() {
    const char* value = std::getenv("TORIVELA_ABORT_AT_FRAME");
    if (!value || !*value) return;
    char* end = nullptr;
    const long long frame = std::strtoll(value, &end, 10);
    if (*end == '\0' && frame > 0) abortAtFrame = frame;
}

} // namespace torivela
