// Frame pacing with a virtual clock: late frames run without drawing, at most
// eight in a row, and the clock's wrap does not stall the pump.
#include "app/FramePump.h"
#include "platform/headless/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>

namespace torivela {
namespace {

// Runs `frames` frames, each taking `costMs` of clock time, and returns the
// pattern of drawn (D) and logic-only (L) frames.
std::string RunFrames(FramePump& pump, VirtualClock& clock, int frames, uint32_t costMs) {
    std::string pattern;
    for (int i = 0; i < frames; ++i) {
        bool drawn = pump.NextFrameIsDrawn();
        clock.Advance(costMs);
        pattern += drawn ? 'D' : 'L';
        if (drawn) {
            pump.FrameDrawn();
        } else {
            pump.LogicFrameRun();
        }
    }
    return pattern;
}

TEST(FramePump, FastFramesWaitForTheirPeriod) {
    VirtualClock clock(5000);
    FramePump pump(clock, 16, 8);
    EXPECT_EQ(RunFrames(pump, clock, 5, 1), "DDDDD");
    // Each drawn frame waited until 16 ms after the previous one (the first
    // counts from the pump's creation).
    EXPECT_EQ(pump.LastDrawTime(), 5000u + 5 * 16);
}

TEST(FramePump, OneSlowFrameSkipsOneDraw) {
    VirtualClock clock(0);
    FramePump pump(clock, 16, 8);
    EXPECT_TRUE(pump.NextFrameIsDrawn()); // at 16
    pump.FrameDrawn();
    clock.Advance(20); // a 20 ms frame: now 36
    EXPECT_FALSE(pump.NextFrameIsDrawn());
    pump.LogicFrameRun();
    clock.Advance(1); // 37 < 16 + 32: ahead again
    EXPECT_TRUE(pump.NextFrameIsDrawn());
    EXPECT_EQ(clock.Milliseconds(), 48u);
}

TEST(FramePump, VerySlowFramesDrawEveryNinth) {
    VirtualClock clock(0);
    FramePump pump(clock, 16, 8);
    EXPECT_EQ(RunFrames(pump, clock, 28, 100), "DLLLLLLLLDLLLLLLLLDLLLLLLLLD");
}

TEST(FramePump, ClockWrapDoesNotStall) {
    VirtualClock clock(0xFFFFFFF0u);
    FramePump pump(clock, 16, 8);
    std::string pattern = RunFrames(pump, clock, 6, 2);
    EXPECT_EQ(pattern, "DDDDDD");
    EXPECT_EQ(clock.Milliseconds(), 0xFFFFFFF0u + 6 * 16 + 2); // wrapped past zero
}

} // namespace
} // namespace torivela
