// libFuzzer target: an input recording of any content replayed frame by frame
// into the input system and the per-frame snapshot, as `--replay` does.
#include "app/InputLatch.h"
#include "framework/InputSnapshot.h"
#include "input/InputSystem.h"
#include "platform/headless/VirtualClock.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    static const std::string path = "/tmp/fuzz_replay_" + std::to_string(getpid()) + ".txt";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    VirtualClock clock;
    InputLatch latch(clock);
    if (!latch.StartReplay(path)) {
        const RepeatTable repeat = GameRepeatTable();
        const KeyMap keys = GameKeyMap();
        InputSystem input(&latch.State(), latch.FrameClock(), &repeat, &keys);
        inputSnapshot = InputSnapshot{};
        // Every line is a frame; a few frames past the end replay nothing held.
        for (size_t frame = 0; frame <= size / 8 + 3; ++frame) {
            latch.LatchFrame();
            inputSnapshot.Take(&input);
        }
    }
    std::remove(path.c_str());
    return 0;
}
