// Input taken once per frame: the live devices (or a replay file) are copied
// into one frame state that the input system reads all frame long, so every
// read in a frame agrees and a recording can replay the game bit-exactly. The
// autoplay bot writes into the same state.
#pragma once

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

    std::optional<std::string> StartRecording(const std::string& path);
    std::optional<std::string> StartReplay(const std::string& path);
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
};

} // namespace torivela
