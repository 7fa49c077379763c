// The controller's pointer: dead zone, acceleration, the hand-over between
// mouse and controller, the button mapping and the d-pad's snap points.
#include "input/ControllerPointer.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

MouseReading Mouse(int32_t x, int32_t y) {
    MouseReading m;
    m.x = x;
    m.y = y;
    return m;
}

JoystickReading Stick(int32_t x, int32_t y, uint32_t buttons = 0, uint32_t dpad = 0) {
    JoystickReading j;
    j.stickX = x;
    j.stickY = y;
    j.buttons = buttons;
    j.dpad = dpad;
    return j;
}

TEST(ControllerPointer, DeadZoneThenSpeedGrowingWithDeflectionAndHold) {
    ControllerPointer pointer;
    const MouseReading mouse = Mouse(100, 100);
    pointer.Apply(mouse, {}, {});
    EXPECT_FALSE(pointer.ControllerOwns());
    // Inside the dead zone nothing moves and the mouse keeps the pointer.
    EXPECT_EQ(pointer.Apply(mouse, Stick(ControllerPointer::DeadZone, 0), {}).x, 100);
    EXPECT_FALSE(pointer.ControllerOwns());

    // Full deflection: 4 pixels on the first frame, 12 once held for 30.
    std::vector<int32_t> steps;
    int32_t last = 100;
    for (int frame = 0; frame < 40; ++frame) {
        const int32_t x = pointer.Apply(mouse, Stick(32767, 0), {}).x;
        steps.push_back(x - last);
        last = x;
    }
    EXPECT_TRUE(pointer.ControllerOwns());
    EXPECT_EQ(steps.front(), 4);
    EXPECT_EQ(steps.back(), 12);
    for (int32_t step : steps) {
        EXPECT_GE(step, 4);
        EXPECT_LE(step, 12);
    }
    EXPECT_EQ(pointer.Y(), 100);

    // Half deflection past the dead zone goes a quarter as fast.
    ControllerPointer slow;
    slow.Apply(mouse, {}, {});
    const int32_t half = ControllerPointer::DeadZone + (32767 - ControllerPointer::DeadZone) / 2;
    for (int frame = 0; frame < 40; ++frame)
        slow.Apply(mouse, Stick(0, half), {});
    const int32_t before = slow.Y();
    slow.Apply(mouse, Stick(0, half), {});
    EXPECT_EQ(slow.Y() - before, 3);

    // The picture's edges hold it.
    for (int frame = 0; frame < 200; ++frame)
        pointer.Apply(mouse, Stick(32767, -32767), {});
    EXPECT_EQ(pointer.X(), 639);
    EXPECT_EQ(pointer.Y(), 0);
}

TEST(ControllerPointer, WhicheverMovedLastOwnsThePointer) {
    ControllerPointer pointer;
    pointer.Apply(Mouse(50, 60), {}, {});
    MouseReading seen = pointer.Apply(Mouse(200, 150), {}, {});
    EXPECT_EQ(seen.x, 200);
    seen = pointer.Apply(Mouse(200, 150), Stick(-32767, 0), {});
    EXPECT_TRUE(pointer.ControllerOwns());
    EXPECT_EQ(seen.x, 195);                                   // from where the mouse left it
    EXPECT_EQ(pointer.Apply(Mouse(200, 150), {}, {}).x, 195); // a still mouse does not take it back
    seen = pointer.Apply(Mouse(201, 150), {}, {});
    EXPECT_FALSE(pointer.ControllerOwns());
    EXPECT_EQ(seen.x, 201);
}

TEST(ControllerPointer, ButtonsOfBothCount) {
    struct Case {
        uint32_t pad;
        std::array<bool, 3> mouse;
        std::array<bool, 3> seen; // left, right, middle
    } cases[] = {
        {pad::A, {}, {true, false, false}},
        {pad::X, {}, {false, true, false}},
        {pad::RightTrigger, {}, {false, true, false}},
        {pad::B, {}, {false, false, true}},
        {pad::A, {false, true, false}, {true, true, false}},
    };
    for (const Case& c : cases) {
        ControllerPointer pointer;
        MouseReading mouse = Mouse(10, 10);
        pointer.Apply(mouse, {}, {});
        mouse.buttons = c.mouse;
        EXPECT_EQ(pointer.Apply(mouse, Stick(0, 0, c.pad), {}).buttons, c.seen) << c.pad;
    }
}

TEST(ControllerPointer, DpadStepsBetweenSpots) {
    const std::vector<PointerSpot> menu = {{320, 330}, {320, 370}, {320, 410}};
    ControllerPointer pointer;
    const MouseReading mouse = Mouse(0, 0);
    pointer.Apply(mouse, {}, menu);
    const auto press = [&](uint32_t dpad) {
        pointer.Apply(mouse, Stick(0, 0, 0, dpad), menu);
        const MouseReading seen = pointer.Apply(mouse, {}, menu); // released
        return std::make_pair(seen.x, seen.y);
    };
    EXPECT_EQ(press(pad::Down), std::make_pair(320, 330)); // off every spot: the nearest
    EXPECT_EQ(press(pad::Down), std::make_pair(320, 370));
    EXPECT_EQ(press(pad::Down), std::make_pair(320, 410));
    EXPECT_EQ(press(pad::Down), std::make_pair(320, 330));
    EXPECT_EQ(press(pad::Up), std::make_pair(320, 410));
    // Holding the d-pad steps once.
    for (int frame = 0; frame < 10; ++frame)
        pointer.Apply(mouse, Stick(0, 0, 0, pad::Up), menu);
    EXPECT_EQ(pointer.Y(), 370);
}

} // namespace
} // namespace torivela

namespace torivela {
namespace {

// The keyboard pointer: the arrows push the stick all the way over (at the
// player's pointer speed), snap between spots like the d-pad, and take the
// pointer from the mouse; without the table they do nothing.
TEST(ControllerPointer, ArrowKeysStandInForTheStickAndTheDpad) {
    constexpr uint8_t Up = 0xC8, Left = 0xCB, Right = 0xCD;
    const MouseReading mouse = Mouse(0, 100);
    KeyTable keys{};
    keys[Right] = 0x80;

    ControllerPointer ignored;
    ignored.Apply(mouse, {}, {});
    EXPECT_EQ(ignored.Apply(mouse, {}, {}).x, 0) << "no table: the arrows are not the pointer's";
    EXPECT_FALSE(ignored.ControllerOwns());

    ControllerPointer pointer;
    pointer.SetSpeedPercent(200);
    pointer.Apply(mouse, {}, {}, &keys);
    EXPECT_TRUE(pointer.ControllerOwns());
    EXPECT_EQ(pointer.X(), 8) << "the stick's first step, at twice the speed";
    std::vector<int32_t> steps;
    for (int frame = 0; frame < 30; ++frame) {
        const int32_t before = pointer.X();
        pointer.Apply(mouse, {}, {}, &keys);
        steps.push_back(pointer.X() - before);
    }
    EXPECT_EQ(steps.back(), 24) << "held, it speeds up as the stick does";
    // Opposite arrows cancel; up and left together go diagonally.
    keys[Left] = 0x80;
    const int32_t x = pointer.X();
    pointer.Apply(mouse, {}, {}, &keys);
    EXPECT_EQ(pointer.X(), x);
    keys[Right] = 0;
    keys[Up] = 0x80;
    pointer.Apply(mouse, {}, {}, &keys);
    EXPECT_LT(pointer.X(), x);
    EXPECT_LT(pointer.Y(), 100);
    // A moving mouse takes the pointer back.
    keys = {};
    pointer.Apply(Mouse(300, 300), {}, {}, &keys);
    EXPECT_FALSE(pointer.ControllerOwns());

    // With spots (the title's items) a press steps to the next one, once.
    const std::vector<PointerSpot> spots = {{320, 330}, {320, 370}, {320, 410}};
    ControllerPointer menu;
    KeyTable down{};
    down[0xD0] = 0x80;
    menu.Apply(Mouse(320, 330), {}, spots, &keys);
    menu.Apply(Mouse(320, 330), {}, spots, &down);
    EXPECT_EQ(menu.Y(), 370);
    menu.Apply(Mouse(320, 330), {}, spots, &down);
    EXPECT_EQ(menu.Y(), 370) << "held, it does not step again";
}

} // namespace
} // namespace torivela
