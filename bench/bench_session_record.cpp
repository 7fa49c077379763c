// What the session recording costs a frame: the latch's frame with and
// without a session recorder attached (the line is formatted and queued; the
// writer thread writes it), and the recorder's queueing alone. The recorder
// writes into a temporary folder that is removed at the end.
#include "app/InputLatch.h"
#include "app/SessionRecorder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace torivela;

class FixedClock : public Clock {
public:
    uint32_t Milliseconds() override { return now += 16; }
    void Sleep(uint32_t) override {}
    uint32_t now = 0;
};

std::string ScratchFolder() {
    return (std::filesystem::temp_directory_path() /
            ("bench_session_" + std::to_string(getpid())))
        .string();
}

// A frame of a battle: the mouse moving with the left button held, a key down.
void SetBattleInput(HeadlessInput& state, int64_t i) {
    state.mouse.x = static_cast<int32_t>(100 + i % 400);
    state.mouse.y = static_cast<int32_t>(80 + i % 300);
    state.mouse.buttons = {true, (i & 31) == 0, false};
    state.keys[0x39] = (i & 7) == 0 ? 0x80 : 0;
}

void BM_LatchFrame(benchmark::State& bench, bool recording) {
    FixedClock clock;
    InputLatch latch(clock);
    SessionRecorder recorder;
    const std::string folder = ScratchFolder();
    if (recording) {
        if (auto error = recorder.Open(folder, "# bench")) {
            bench.SkipWithError(error->c_str());
            return;
        }
        latch.SetSessionRecorder(&recorder);
    }
    int64_t i = 0;
    for (auto _ : bench) {
        latch.LatchFrame();
        SetBattleInput(latch.State(), ++i);
        latch.RecordFrame();
    }
    if (recording && recorder.Lost()) bench.SkipWithError("the writer fell behind");
    recorder.Close();
    std::filesystem::remove_all(folder);
    bench.SetItemsProcessed(bench.iterations());
}

void BM_LatchFrameWithoutRecording(benchmark::State& bench) {
    BM_LatchFrame(bench, false);
}
void BM_LatchFrameWithSessionRecording(benchmark::State& bench) {
    BM_LatchFrame(bench, true);
}
BENCHMARK(BM_LatchFrameWithoutRecording);
// Paced as a game is, a line per frame would never fill the ring; a
// benchmark runs frames back to back, so its count stays within what the
// 1 MB ring takes while the writer catches up.
BENCHMARK(BM_LatchFrameWithSessionRecording)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
