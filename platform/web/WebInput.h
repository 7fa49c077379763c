// Browser keyboard, mouse and gamepad reading: key and mouse events arrive
// through Emscripten's HTML5 callbacks between frames; the gamepad is sampled
// once per main-loop pass.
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
};

} // namespace torivela::web
