// libFuzzer target: an input recording of any content replayed frame by frame
// into the input system and the per-frame snapshot, as `--replay` does, with
// the controller's pointer steered by its stick and d-pad fields (snapping
// between spots like the title's items). Each replayed frame is recorded
// again, and that recording must replay to the very same frames.
#include "app/InputLatch.h"
#include "framework/InputSnapshot.h"
#include "input/InputSystem.h"
#include "platform/headless/VirtualClock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace torivela;

// What one frame hands the game.
struct Frame {
    MouseReading mouse;
    JoystickReading joystick;
    KeyTable keys{};
    uint32_t ms = 0;
    bool joystickPresent = false;
    MouseReading pointer;

    static bool Same(const MouseReading& a, const MouseReading& b) {
        return a.x == b.x && a.y == b.y && a.buttons == b.buttons;
    }
    bool operator==(const Frame& o) const {
        const JoystickReading &a = joystick, &b = o.joystick;
        return Same(mouse, o.mouse) && a.x == b.x && a.y == b.y && a.buttons == b.buttons &&
               a.stickX == b.stickX && a.stickY == b.stickY && a.dpad == b.dpad && keys == o.keys &&
               ms == o.ms && joystickPresent == o.joystickPresent && Same(pointer, o.pointer);
    }
};

std::vector<Frame> Replay(const std::string& path, size_t frames, const std::string* recordTo) {
    std::vector<Frame> out;
    VirtualClock clock;
    InputLatch latch(clock);
    if (latch.StartReplay(path)) return out;
    if (recordTo && latch.StartRecording(*recordTo)) std::abort();
    const RepeatTable repeat = GameRepeatTable();
    const KeyMap keys = GameKeyMap();
    InputSystem input(&latch.State(), latch.FrameClock(), &repeat, &keys);
    inputSnapshot = InputSnapshot{};
    latch.SetPointerSpots({{320, 330}, {320, 370}, {320, 410}});
    for (size_t frame = 0; frame < frames; ++frame) {
        latch.LatchFrame();
        latch.RecordFrame();
        inputSnapshot.Take(&input);
        HeadlessInput& state = latch.State();
        Frame f;
        f.mouse = state.mouse;
        f.joystick = state.joystick;
        f.keys = state.keys;
        f.ms = latch.FrameClock().Milliseconds();
        f.joystickPresent = state.joystickPresent;
        if (state.pointer) f.pointer = *state.pointer;
        out.push_back(f);
    }
    latch.FlushRecording();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_replay_" + std::to_string(getpid()) + ".txt";
    static const std::string again = "/tmp/fuzz_replay_" + std::to_string(getpid()) + ".again";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    // Every line is a frame; a few frames past the end replay nothing held.
    const size_t frames = size / 8 + 3;
    const std::vector<Frame> first = Replay(path, frames, &again);
    const std::vector<Frame> second = Replay(again, frames, nullptr);
    if (first != second) std::abort();
    std::remove(path.c_str());
    std::remove(again.c_str());
    return 0;
}
