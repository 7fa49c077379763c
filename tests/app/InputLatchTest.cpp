// Bindings in recordings: the live keys and buttons are recorded as the game's
// input, so a replay under other bindings (or none) gives the game the same.
#include "app/InputLatch.h"
#include "TestSupport.h"
#include "framework/Controls.h"
#include "platform/headless/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>

namespace torivela {
namespace {

constexpr uint8_t Tab = 0x0F, F12 = 0x58, F1 = 0x3B;

TEST(InputLatch, RecordsTheGamesInputUnderBindingsAndReplaysItUnderNone) {
    test::ScratchDir dir;
    const std::string path = (dir.Path() / "input.txt").string();
    VirtualClock clock;
    HeadlessInput device; // the live keyboard and controller
    device.joystickPresent = true;
    Settings bound;
    BindKey(bound, KeyAction::Screenshot, Tab);
    BindPad(bound, PadAction::Throw, 3); // Y
    {
        InputLatch latch(clock);
        latch.SetLive(&device);
        latch.SetBindings(bound);
        ASSERT_FALSE(latch.StartRecording(path, bound));
        device.SetKey(Tab, true);
        device.joystick.buttons = 1u << 3;
        latch.LatchFrame();
        EXPECT_EQ(latch.State().keys[F12], 0x80);
        EXPECT_EQ(latch.State().keys[Tab], 0);
        EXPECT_EQ(latch.State().joystick.buttons, 1u << 2);
        latch.RecordFrame();
        device.SetKey(Tab, false);
        device.SetKey(F12, true); // no longer the screenshot key
        device.joystick.buttons = 0;
        latch.LatchFrame();
        EXPECT_EQ(latch.State().keys[F12], 0);
        latch.RecordFrame();
    }
    const std::vector<uint8_t> bytes = test::ReadFile(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "0 0 0 0 0 0 4 58\n0 0 0 0 0 0 0 -\n")
        << "no settings line: the bindings are not the logic's";

    InputLatch replay(clock);
    replay.SetLive(&device);
    device.SetKey(F1, true); // live devices play no part in a replay
    ASSERT_FALSE(replay.StartReplay(path));
    replay.LatchFrame();
    EXPECT_EQ(replay.State().keys[F12], 0x80);
    EXPECT_EQ(replay.State().keys[F1], 0);
    EXPECT_EQ(replay.State().joystick.buttons, 1u << 2);
}

} // namespace
} // namespace torivela
