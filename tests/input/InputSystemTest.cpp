// InputSystem: button repeat, key repeat delay, keyboard+joystick folding and
// the mouse button state machine with double clicks.
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace torivela {
namespace {

// Drives an InputSystem from scripted devices and a clock that moves only when told, so one call
// to GetButtons, GetKeys or ReadMouse is one update. A test changes `devices`, polls, and checks
// what is reported. Repeat counts and click state live in the InputSystem between polls, so a key
// must be polled once while released before its next press counts as new. `input` is built on
// `devices` and `clock`, which are declared before it and so outlive it.
class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() {
        RepeatTable table = GameRepeatTable();
        KeyMap map = GameKeyMap();
        input = std::make_unique<InputSystem>(&devices, clock, &table, &map);
    }
    // Updates on which `bit` is reported while held for `updates` updates.
    std::vector<int> ReportedUpdates(int bit, int repeatValue, int updates) {
        input->repeat[bit] = repeatValue;
        std::vector<int> reported;
        for (int u = 1; u <= updates; ++u) {
            // Each GetButtons call advances the repeat count, so it must run exactly once per pass
            // of the loop.
            if (input->GetButtons() & (1u << bit)) reported.push_back(u);
        }
        return reported;
    }

    VirtualClock clock{1000};
    HeadlessInput devices;
    std::unique_ptr<InputSystem> input;
};

TEST_F(InputSystemTest, ButtonRepeatValues) {
    devices.SetKey(scan::Z, true);
    EXPECT_EQ(ReportedUpdates(4, 0, 10), (std::vector<int>{1}));
    devices.SetKey(scan::Z, false);
    // This poll sees the key up and ends the run; without it the next press would continue the old
    // count.
    input->GetButtons();
    devices.SetKey(scan::Z, true);
    EXPECT_EQ(ReportedUpdates(4, 1, 10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    devices.SetKey(scan::Z, false);
    input->GetButtons();
    devices.SetKey(scan::Z, true);
    // A repeat value of 10 reports the press, stays quiet until update 12, then reports every
    // fourth update.
    EXPECT_EQ(ReportedUpdates(4, 10, 20), (std::vector<int>{1, 12, 16, 20}));
}

TEST_F(InputSystemTest, KeyboardAndJoystickShareBits) {
    devices.joystickPresent = true;
    devices.SetKey(scan::Z, true);
    devices.joystick.buttons = 1; // button 1 → bit 4
    // With a repeat value of 1 the bit shows on every update, so the second poll below tests the
    // source and not the repeat.
    input->repeat[4] = 1;
    EXPECT_EQ(input->GetButtons() & 0x10, 0x10u);
    devices.SetKey(scan::Z, false); // still held through the joystick
    EXPECT_EQ(input->GetButtons() & 0x10, 0x10u);
    EXPECT_EQ(input->held & 0x10, 0x10u);

    devices.joystick = {-500, 300, 1u << 11};
    // Negative x gives 0x4, positive y gives 0x2, and joystick button bit n lands on bit n + 4,
    // here 11 on 15.
    EXPECT_EQ(input->GetHeldButtons(), 0x4u | 0x2u | (0x10u << 11));
    devices.joystick = {0, 0, 0};
    devices.SetKey(scan::LeftControl, true);
    devices.SetKey(scan::Up, true);
    EXPECT_EQ(input->GetHeldButtons(), 0x100u | 0x1u);
}

TEST_F(InputSystemTest, RepeatCountKeepsRunningWhileEitherSourceHolds) {
    devices.joystickPresent = true;
    devices.SetKey(scan::X, true);
    input->repeat[5] = 0;
    EXPECT_EQ(input->GetButtons() & 0x20, 0x20u);
    devices.joystick.buttons = 2;
    // The joystick takes over before the next poll, so no update sees the bit up and the count
    // goes on.
    devices.SetKey(scan::X, false);
    EXPECT_EQ(input->GetButtons() & 0x20, 0u); // not a new press
}

TEST_F(InputSystemTest, KeyTableRepeatDelay) {
    devices.SetKey(scan::A, true);
    std::vector<int> shown;
    KeyTable table;
    for (int u = 1; u <= 40; ++u) {
        input->GetKeys(table, 32);
        if (table[scan::A] & 0x80) shown.push_back(u);
    }
    std::vector<int> expected = {1};
    for (int u = 33; u <= 40; ++u)
        expected.push_back(u);
    EXPECT_EQ(shown, expected);

    devices.SetKey(scan::A, false);
    input->GetKeys(table, 0);
    devices.SetKey(scan::A, true);
    shown.clear();
    for (int u = 1; u <= 40; ++u) {
        // A delay of 0 turns repeating off: the key shows on its first update and then stays
        // hidden, though IsKeyDown still reports it.
        input->GetKeys(table, 0);
        if (table[scan::A] & 0x80) shown.push_back(u);
    }
    EXPECT_EQ(shown, (std::vector<int>{1}));
    EXPECT_TRUE(input->IsKeyDown(scan::A));
    EXPECT_FALSE(input->IsKeyDown(scan::Z));
}

TEST_F(InputSystemTest, DoubleClickSequence) {
    const bool presses[] = {true, false, false, true, true, false, false};
    std::vector<int> states;
    for (bool down : presses) {
        devices.mouse.buttons[0] = down;
        int32_t x, y;
        uint8_t l, r, m;
        input->ReadMouse(x, y, l, r, m);
        states.push_back(l);
        clock.Advance(16);
    }
    // 1 is a press, 2 a release and 0 idle; a double click adds 16, giving 17 pressed, 20 held and
    // 18 released. The second press comes 48 ms after the first.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 17, 20, 18, 0}));
}

TEST_F(InputSystemTest, SecondPressTooFarOrTooLateIsANewPress) {
    // Positions far apart (a replayed recording can hold any) are far, not an
    // overflowing distance.
    constexpr int32_t Min = INT32_MIN, Max = INT32_MAX;
    // Up to 3 pixels either way and up to 319 ms still make a double click; 4 pixels or 320 ms
    // start a new press. Min to 5 is a distance that does not fit in 32 bits.
    struct Case {
        int32_t from, to;
        uint32_t delay;
        int expected;
    } cases[] = {{100, 103, 100, 17}, {100, 104, 100, 1}, {100, 96, 100, 1}, {100, 100, 319, 17},
                 {100, 100, 320, 1},  {Min, 5, 100, 1},   {Max, -5, 100, 1}, {Min, Min, 100, 17}};
    for (const auto& c : cases) {
        // A new system per case keeps the previous case's clicks from pairing with this one.
        InputSystem fresh(&devices, clock, nullptr, nullptr);
        int32_t x, y;
        uint8_t l, r, m;
        devices.mouse = {};
        devices.mouse.x = c.from;
        devices.mouse.y = c.from;
        devices.mouse.buttons[0] = true;
        fresh.ReadMouse(x, y, l, r, m);
        devices.mouse.buttons[0] = false;
        fresh.ReadMouse(x, y, l, r, m);
        clock.Advance(c.delay);
        devices.mouse.x = c.to;
        devices.mouse.buttons[0] = true;
        fresh.ReadMouse(x, y, l, r, m);
        EXPECT_EQ(l, c.expected) << c.from << " to " << c.to << " px, " << c.delay << " ms";
        EXPECT_EQ(x, c.to);
    }
}

TEST_F(InputSystemTest, NoBackendGivesNothing) {
    InputSystem none(nullptr, clock, nullptr, nullptr);
    EXPECT_EQ(none.GetButtons(), 0u);
    KeyTable table;
    // Filled with ones first, so the comparison shows that GetKeys clears the table even without
    // devices.
    table.fill(0xFF);
    none.GetKeys(table, 32);
    EXPECT_EQ(table, KeyTable{});
    int32_t x, y;
    uint8_t l, r, m;
    none.ReadMouse(x, y, l, r, m);
    EXPECT_EQ(l | r | m, 0);
}

} // namespace
} // namespace torivela
