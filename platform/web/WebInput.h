// Browser keyboard, mouse, touch and gamepad reading: key, mouse and touch
// events arrive through Emscripten's HTML5 callbacks between frames; the
// gamepad is sampled once per main-loop pass.
//
// A finger is the pointer. In a battle a finger held down (or moved) holds the
// left button (walk toward it), a quick tap is a right click at the tapped
// point (throw there), and a tap followed at once by a held finger holds the
// middle button (run). Everywhere else a finger holds the left button, so a tap
// is a left click.
#pragma once

#include "platform/InputBackend.h"

#include <array>

namespace torivela::web {

class WebInput : public InputBackend {
public:
    // Registers the event callbacks on the page's canvas and window.
    WebInput();
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    bool HasKeyboard() const override { return true; }
    bool HasMouse() const override { return true; }
    bool HasJoystick() const override { return true; }
    bool ReadKeyboard(KeyTable& keys) override;
    bool ReadMouse(MouseReading& mouse) override;
    bool ReadJoystick(JoystickReading& joystick) override;

    // Samples the first connected gamepad (the Gamepad API is polled).
    void SampleGamepad();

    // Event handling, called from the HTML5 callbacks.
    void KeyChanged(uint8_t code, bool down);
    // A position in the canvas's displayed pixels, mapped to the picture.
    void MouseMoved(double x, double y, double shownWidth, double shownHeight);
    void MouseButton(int domButton, bool down);
    // Touch events: a finger (its identifier) went down, moved or left, at a
    // position in the canvas's displayed pixels; `nowMs` the page's clock.
    void TouchStart(int id, double x, double y, double shownWidth, double shownHeight,
                    double nowMs);
    void TouchMove(int id, double x, double y, double shownWidth, double shownHeight);
    void TouchEnd(int id, double nowMs);
    // Once per main-loop pass: a finger held long enough becomes a walk.
    void TouchTick(double nowMs);
    // Whether fingers play the battle (tap throws) or click (tap is a left click).
    void SetTouchBattle(bool on) { touchBattle = on; }
    // A 'wheel' event's vertical travel in pixels (down positive).
    void WheelMoved(double pixels);
    // Focus left the page: keys held then would never see their release.
    void ReleaseAll();

private:
    KeyTable keysDown{};
    KeyTable keysPressedSinceRead{};
    MouseReading mouseState;
    std::array<bool, 3> buttonsPressedSinceRead{};
    double wheelPixels = 0; // travel not yet a whole notch
    int32_t wheelSinceRead = 0;
    JoystickReading pad;
    bool padPresent = false;

    // The finger that drives the pointer; other fingers are ignored.
    // Clicking: a finger outside a battle, pressed once a frame has seen the
    // pointer at it (a menu item is pointed at before it is clicked).
    enum class Finger { None, Pending, Walking, Running, Clicking };
    Finger finger = Finger::None;
    int fingerId = -1;
    double fingerDownMs = 0;
    double fingerStartX = 0, fingerStartY = 0;
    double lastTapMs = -1e9;
    double lastTapX = 0, lastTapY = 0;
    bool touchBattle = false;
    bool clickPressed = false;  // Clicking: the left button is down
    bool clickReleased = false; // Clicking: the finger left before the press
    uint64_t mouseReads = 0;    // ReadMouse calls, to know a frame saw the pointer
    uint64_t fingerReadMark = 0;
};

} // namespace torivela::web
