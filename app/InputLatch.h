// Input taken once per frame: the live devices (or a replay file) are copied
// into one frame state that the input system reads all frame long, so every
// read in a frame agrees and a recording can replay the game bit-exactly. The
// autoplay bot writes into the same state.
#pragma once

#include "framework/Controls.h"
#include "framework/Settings.h"
#include "input/ControllerPointer.h"
#include "platform/Clock.h"
#include "platform/InputBackend.h"
#include "platform/headless/HeadlessInput.h"

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

// Where each frame's recorded line also goes (the session recording).
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // One line, without its newline.
    virtual void Append(std::string_view line) = 0;
};

class InputLatch {
public:
    // Without live devices (a headless run) nothing is held unless a replay,
    // a test or the bot sets it.
    explicit InputLatch(Clock& clock);

    // The devices to read from, once the window that owns them exists.
    void SetLive(InputBackend* devices) { live = devices; }

    // A recording starts with the settings that steer the game's logic
    // (text speed, auto-advance...); a replay runs with the ones it holds, and
    // with their defaults when it has none (a recording from before them).
    std::optional<std::string> StartRecording(const std::string& path,
                                              const Settings& settings = {});
    std::optional<std::string> StartReplay(const std::string& path);
    // The line a recording starts with when a setting that steers the logic
    // is not at its default ("# settings key=value ..."), else empty.
    static std::string SettingsHeader(const Settings& settings);
    void ApplyReplaySettings(Settings& settings) const;

    // The live mouse's left and right buttons swapped (before recording).
    void SetSwapMouseButtons(bool swap) { swapButtons = swap; }
    void SetPointerSpeed(int32_t percent) { pointer.SetSpeedPercent(percent); }
    // The player's bindings: the live keys and buttons are translated to the
    // game's before the frame is recorded, so a replay needs none of them.
    void SetBindings(const Settings& settings) { remap = InputRemap(settings); }
    // The arrow keys steer the pointer this frame (the keyboard pointer is on
    // and no panel has the arrows). Set before RecordFrame; a replay's
    // recording carries the setting.
    void SetKeyboardPointer(bool on) { keyboardPointer = on; }
    // Pause reasons that do not follow from the input (the window's focus):
    // set before RecordFrame while live, read from the replay otherwise.
    void SetOutsidePause(uint32_t reasons) { outsidePause = reasons; }
    uint32_t OutsidePause() const { return outsidePause; }

    // Every frame's line also goes to this session recording (none: null).
    void SetSessionRecorder(RecordSink* recorder) { session = recorder; }

    // Takes this frame's input: from the devices, or the next replayed frame.
    void LatchFrame();
    // Writes this frame's input to the recording, if one is open (after any
    // bot has set its input), then lets the controller's pointer stand in for
    // the mouse.
    void RecordFrame();
    // Writes out what the recording holds so far (for a reader while the game runs).
    void FlushRecording() {
        if (record.is_open()) record.flush();
    }

    // Where the d-pad snaps the pointer this frame (the title's menu items),
    // or none.
    void SetPointerSpots(std::vector<PointerSpot> spots) { pointerSpots = std::move(spots); }
    const ControllerPointer& Pointer() const { return pointer; }

    // The frame state the input system reads.
    HeadlessInput& State() { return state; }
    // A clock that reads the time latched with the frame's input.
    Clock& FrameClock() { return frameClock; }
    bool Replaying() const { return replay.is_open(); }

private:
    class LatchedClock : public Clock {
    public:
        uint32_t Milliseconds() override { return now; }
        void Sleep(uint32_t) override {}
        uint32_t now = 0;
    };

    void WriteRecordLine();
    void FormatRecordLine(std::string& line) const;

    InputBackend* live = nullptr;
    Clock& clock;
    HeadlessInput state;
    LatchedClock frameClock;
    ControllerPointer pointer;
    std::vector<PointerSpot> pointerSpots;
    std::ofstream record;
    RecordSink* session = nullptr;
    std::string recordLine; // reused, so a frame allocates nothing
    std::ifstream replay;
    std::string replayHeader; // the replay's settings line, empty without one
    bool swapButtons = false;
    InputRemap remap;
    bool keyboardPointer = false;
    uint32_t outsidePause = 0;
};

} // namespace torivela
