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

// The wheel is written only when it turned, so a recording without it is what
// it always was, and an older recording (no field) replays with no wheel.
TEST(InputLatch, RecordsTheWheelOnlyWhenItTurned) {
    test::ScratchDir dir;
    const std::string path = (dir.Path() / "wheel.txt").string();
    VirtualClock clock;
    HeadlessInput device;
    {
        InputLatch latch(clock);
        latch.SetLive(&device);
        ASSERT_FALSE(latch.StartRecording(path));
        for (int32_t wheel : {2, 0, -1}) {
            device.mouse.wheel = wheel;
            latch.SetOutsidePause(wheel < 0 ? 4u : 0u);
            latch.LatchFrame();
            EXPECT_EQ(latch.State().mouse.wheel, wheel);
            latch.RecordFrame();
        }
    }
    const std::vector<uint8_t> bytes = test::ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "0 0 0 0 0 0 0 - w2\n0 0 0 0 0 0 0 -\n0 0 0 0 0 0 0 - w-1 p4\n");
    const std::string old = "0 5 5 0 0 0 0 - 1 2 4 p4\n0 5 5 0 0 0 0 - w1\n";
    test::WriteFile(dir / "old.txt", std::vector<uint8_t>(old.begin(), old.end()));
    InputLatch replay(clock);
    ASSERT_FALSE(replay.StartReplay((dir / "old.txt").string()));
    replay.LatchFrame();
    EXPECT_EQ(replay.State().mouse.wheel, 0);
    EXPECT_EQ(replay.OutsidePause(), 4u);
    EXPECT_EQ(replay.State().joystick.dpad, 4u);
    replay.LatchFrame();
    EXPECT_EQ(replay.State().mouse.wheel, 1);
    EXPECT_EQ(replay.OutsidePause(), 0u);
}

// Hold-free and keyboard play: the options that steer the logic travel in the
// settings line only when on (a line without them reads as before), and the
// keys standing in for the mouse's buttons are recorded as the buttons, from
// the live keyboard and from a headless one (the bot's) alike.
TEST(InputLatch, HoldFreeOptionsTravelWithTheRecordingAndStandInKeysAreButtons) {
    Settings fast;
    fast.textSpeed = TextSpeed::Fast;
    EXPECT_EQ(InputLatch::SettingsHeader(Settings{}), "");
    EXPECT_EQ(InputLatch::SettingsHeader(fast),
              "# settings text_speed=fast auto_advance=0 pause_when_inactive=0 "
              "swap_mouse_buttons=0 pointer_speed=100 language=en");
    Settings on;
    on.toggleWalk = on.aimAssist = on.keyboardPointer = true;
    EXPECT_EQ(InputLatch::SettingsHeader(on),
              "# settings text_speed=normal auto_advance=0 pause_when_inactive=0 "
              "swap_mouse_buttons=0 pointer_speed=100 language=en toggle_walk=1 aim_assist=1 "
              "keyboard_pointer=1");

    test::ScratchDir dir;
    const std::string path = (dir.Path() / "keys.txt").string();
    VirtualClock clock;
    constexpr uint8_t Space = 0x39, RightShift = 0x36;
    {
        InputLatch latch(clock); // headless: the state is the keyboard
        latch.SetBindings(on);
        ASSERT_FALSE(latch.StartRecording(path, on));
        latch.State().SetKey(RightShift, true);
        latch.LatchFrame();
        latch.RecordFrame();
        EXPECT_TRUE(latch.State().mouse.buttons[1]);
        EXPECT_EQ(latch.State().keys[RightShift], 0);
    }
    const std::vector<uint8_t> bytes = test::ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              InputLatch::SettingsHeader(on) + "\n0 0 0 2 0 0 0 -\n");
    InputLatch replay(clock);
    ASSERT_FALSE(replay.StartReplay(path));
    Settings replayed;
    replay.ApplyReplaySettings(replayed);
    EXPECT_TRUE(replayed.toggleWalk && replayed.aimAssist && replayed.keyboardPointer);
    EXPECT_FALSE(replayed.toggleRun || replayed.largeText);

    HeadlessInput device;
    InputLatch live(clock);
    live.SetLive(&device);
    live.SetBindings(on);
    device.SetKey(Space, true);
    live.LatchFrame();
    EXPECT_TRUE(live.State().mouse.buttons[0]);
    EXPECT_EQ(live.State().keys[Space], 0);
    live.SetBindings(Settings{}); // off: Space is Space
    live.LatchFrame();
    EXPECT_FALSE(live.State().mouse.buttons[0]);
    EXPECT_EQ(live.State().keys[Space], 0x80);
}

} // namespace
} // namespace torivela
