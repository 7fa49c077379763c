// Frame pacing with a virtual clock: late frames run without drawing, at most
// eight in a row, and the clock's wrap does not stall the pump; a host that
// calls back (a browser's animation frames) gets the same decisions.
#include "app/FramePump.h"
#include "platform/headless/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Frames costing costs[i] ms each, decided by a host that calls back every
// `tickMs` and runs frames while the pump allows: the pattern and the time
// of every drawn frame.
std::string RunPolled(FramePump& pump, VirtualClock& clock, const std::vector<uint32_t>& costs,
                      uint32_t tickMs, std::vector<uint32_t>& drawTimes) {
    std::string pattern;
    size_t next = 0;
    while (next < costs.size()) {
        const FramePump::Decision decision = pump.Poll();
        if (decision == FramePump::Decision::Wait) {
            clock.Advance(tickMs - clock.Milliseconds() % tickMs); // the next callback
            continue;
        }
        const bool drawn = decision == FramePump::Decision::Draw;
        if (drawn) drawTimes.push_back(clock.Milliseconds());
        clock.Advance(costs[next++]);
        pattern += drawn ? 'D' : 'L';
        if (drawn) {
            pump.FrameDrawn();
        } else {
            pump.LogicFrameRun();
        }
    }
    return pattern;
}

TEST(FramePump, PollingEveryMillisecondDecidesAsWaiting) {
    const std::vector<uint32_t> costs = {1, 20, 1, 100, 5, 16, 17, 40, 3, 200, 2, 2, 33, 1};
    VirtualClock waitingClock(1000);
    FramePump waiting(waitingClock, 16, 8);
    std::string waitingPattern;
    std::vector<uint32_t> waitingDraws;
    for (uint32_t cost : costs) {
        const bool drawn = waiting.NextFrameIsDrawn();
        if (drawn) waitingDraws.push_back(waitingClock.Milliseconds());
        waitingClock.Advance(cost);
        waitingPattern += drawn ? 'D' : 'L';
        if (drawn) {
            waiting.FrameDrawn();
        } else {
            waiting.LogicFrameRun();
        }
    }
    VirtualClock pollingClock(1000);
    FramePump polling(pollingClock, 16, 8);
    std::vector<uint32_t> pollingDraws;
    EXPECT_EQ(RunPolled(polling, pollingClock, costs, 1, pollingDraws), waitingPattern);
    EXPECT_EQ(pollingDraws, waitingDraws);
}

TEST(FramePump, AFrameThatWaitedForACallbackIsDrawn) {
    // 17 ms animation frames: each frame is early at the callback that ran the
    // one before, waits for the next callback (past its budget by then) and is
    // drawn there, never skipped.
    VirtualClock clock(0);
    FramePump pump(clock, 16, 8);
    std::vector<uint32_t> draws;
    EXPECT_EQ(RunPolled(pump, clock, std::vector<uint32_t>(8, 2), 17, draws), "DDDDDDDD");
    EXPECT_EQ(draws.front(), 17u);
    EXPECT_EQ(draws.back(), 8 * 17u);
}

} // namespace
} // namespace torivela
