// Browser input through Emscripten's HTML5 API.
#include "platform/web/WebInput.h"

#include "platform/web/WebKeyMap.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace torivela::web {

namespace {

// Turns browser key, mouse, touch and wheel callbacks into state that the Read methods hand out.
// The callbacks get the WebInput as user data and record what is held now, plus presses latched
// until the next read, so one that ends between two reads is still seen. Touches become mouse
// buttons through a state machine that follows one finger; TouchTick covers the steps that depend
// on time or on ReadMouse having run. The gamepad is polled instead: SampleGamepad fills the
// reading that ReadJoystick returns.
constexpr const char* CanvasTarget = "#canvas";
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
// A battle finger held this long, or moved this far (displayed pixels), walks;
// lifted sooner it was a tap.
constexpr double HoldMs = 180;
constexpr double MoveSlop = 14;
// A finger that goes down this soon and this near after a tap runs.
constexpr double DoubleTapMs = 350;
// Compared between the points where the two touches began, not where the first was lifted.
constexpr double DoubleTapSlop = 48;

// DOM button numbers.
constexpr int LeftButton = 0;
constexpr int MiddleButton = 1;
constexpr int RightButton = 2;

double Distance(double x0, double y0, double x1, double y1) {
    return std::hypot(x1 - x0, y1 - y0);
}

// Axis in -1000..1000 with the SDL backend's 25 % dead zone.
int32_t ScaleAxis(double raw) {
    // Clamped before rounding, so the result stays within the range: 0.249 gives 249 and reads as
    // 0, 0.25 gives 250 and is kept.
    int32_t v = static_cast<int32_t>(std::lround(std::clamp(raw, -1.0, 1.0) * 1000));
    return std::abs(v) < 250 ? 0 : v;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Alt+Enter is the page's full-screen switch; browser shortcuts with
    // Ctrl or Meta stay the browser's.
    if (std::string_view(event->code) == "Enter" && event->altKey) return EM_TRUE;
    const uint8_t code = ScanCodeForKeyCode(event->code);
    // Keys the game does not know keep their browser behaviour.
    if (code == 0) return EM_FALSE;
    // Repeats are not recorded, or a held key would be latched again after each read; they still
    // count as handled below.
    if (down && !event->repeat) input->KeyChanged(code, true);
    if (!down) input->KeyChanged(code, false);
    return (event->ctrlKey || event->metaKey) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    double width = 0;
    double height = 0;
    // Asked for at each event because the canvas can change its displayed size; event positions
    // are in the same CSS pixels.
    emscripten_get_element_css_size(CanvasTarget, &width, &height);
    if (type != EMSCRIPTEN_EVENT_MOUSEUP)
        input->MouseMoved(event->targetX, event->targetY, width, height);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input->MouseButton(event->button, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) input->MouseButton(event->button, false);
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

// Releases outside the canvas still end a press.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* event, void* user) {
    static_cast<WebInput*>(user)->MouseButton(event->button, false);
    return EM_FALSE;
}

// Touches on the canvas: their default (scrolling, zooming, the long-press
// menu and the mouse events a browser makes up from a tap) is prevented.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(CanvasTarget, &width, &height);
    // TouchTick compares its time with the one stored from here, so its caller must use the same
    // clock.
    const double now = emscripten_get_now();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list also holds fingers that are resting; only those this event is about are passed
        // on.
        if (!t.isChanged) continue;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input->TouchStart(static_cast<int>(t.identifier), t.targetX, t.targetY, width, height,
                              now);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input->TouchMove(static_cast<int>(t.identifier), t.targetX, t.targetY, width, height);
            break;
        default:
            // A cancelled touch takes this path too and ends just like a lifted finger.
            input->TouchEnd(static_cast<int>(t.identifier), now);
            break;
        }
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* user) {
    // Lines and pages in pixels, as browsers scroll them.
    const double unit = event->deltaMode == DOM_DELTA_LINE   ? 40.0
                        : event->deltaMode == DOM_DELTA_PAGE ? 400.0
                                                             : 1.0;
    static_cast<WebInput*>(user)->WheelMoved(event->deltaY * unit);
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    // Once the focus is gone the key releases go elsewhere, and keys would stay down.
    static_cast<WebInput*>(user)->ReleaseAll();
    return EM_FALSE;
}

} // namespace

// The browser side keeps this object's address as user data, so the object must stay in place
// until the destructor has removed the callbacks.
WebInput::WebInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(CanvasTarget, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(CanvasTarget, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(CanvasTarget, this, EM_TRUE, OnMouse);
    // A release over the canvas can reach both mouse-up handlers; clearing a button twice changes
    // nothing.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    OnMouseUpAnywhere);
    emscripten_set_touchstart_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_wheel_callback(CanvasTarget, this, EM_TRUE, OnWheel);
    emscripten_set_blur_callback(window, this, EM_TRUE, OnBlur);
}

// Setting a null callback removes the old one. Each registration in the constructor needs its
// counterpart here, or an event would call into a destroyed object.
WebInput::~WebInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(CanvasTarget, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
}

void WebInput::KeyChanged(uint8_t code, bool down) {
    keysDown[code] = down ? 0x80 : 0;
    // A release leaves this latch alone, so a quick tap still reaches the next ReadKeyboard.
    if (down) keysPressedSinceRead[code] = 0x80;
}

void WebInput::MouseMoved(double x, double y, double shownWidth, double shownHeight) {
    // A canvas without a size would mean dividing by zero; the last position is kept.
    if (shownWidth <= 0 || shownHeight <= 0) return;
    const auto map = [](double v, double shown, int picture) {
        // On a canvas shown 1280 wide, x = 1279 gives 639.5 and so 639; x = 1280 gives 640 and is
        // clamped to 639.
        return std::clamp(static_cast<int32_t>(std::floor(v * picture / shown)), 0, picture - 1);
    };
    mouseState.x = map(x, shownWidth, PictureWidth);
    mouseState.y = map(y, shownHeight, PictureHeight);
}

void WebInput::MouseButton(int domButton, bool down) {
    // DOM numbering: 0 left, 1 middle, 2 right.
    const int index = domButton == 0 ? 0 : domButton == 2 ? 1 : domButton == 1 ? 2 : -1;
    if (index < 0) return;
    mouseState.buttons[index] = down;
    if (down) buttonsPressedSinceRead[index] = true;
}

void WebInput::TouchStart(int id, double x, double y, double shownWidth, double shownHeight,
                          double nowMs) {
    // One finger is followed at a time; others are ignored until it is done.
    if (finger != Finger::None) return;
    fingerId = id;
    fingerDownMs = nowMs;
    fingerStartX = x;
    fingerStartY = y;
    MouseMoved(x, y, shownWidth, shownHeight);
    // Remembers how many mouse reads had happened, so TouchTick can hold back the click until the
    // new position has been read once without a button.
    fingerReadMark = mouseReads;
    if (!touchBattle) {
        finger = Finger::Clicking;
        clickPressed = false;
        clickReleased = false;
    } else if (nowMs - lastTapMs <= DoubleTapMs &&
               Distance(x, y, lastTapX, lastTapY) <= DoubleTapSlop) {
        // A tap lifted at 1000 ms and a finger down at 1300 ms nearby are 300 ms apart, so this
        // one runs.
        finger = Finger::Running;
        MouseButton(MiddleButton, true);
    } else {
        // No button yet: moving, holding or lifting decides what the touch becomes.
        finger = Finger::Pending;
    }
}

void WebInput::TouchMove(int id, double x, double y, double shownWidth, double shownHeight) {
    if (finger == Finger::None || id != fingerId) return;
    MouseMoved(x, y, shownWidth, shownHeight);
    // The pointer follows even small movements; only the walk waits for the finger to leave its
    // starting area.
    if (finger == Finger::Pending && Distance(x, y, fingerStartX, fingerStartY) > MoveSlop) {
        finger = Finger::Walking;
        MouseButton(LeftButton, true);
    }
}

void WebInput::TouchEnd(int id, double nowMs) {
    if (finger == Finger::None || id != fingerId) return;
    switch (finger) {
    case Finger::Pending:
        // A tap: a right click, seen by the next frame even though it is over.
        MouseButton(RightButton, true);
        // This clears the held state only; the latch set by the press lasts until ReadMouse.
        MouseButton(RightButton, false);
        // Only a tap opens the double-tap window; lifting after a run does not renew it.
        lastTapMs = nowMs;
        lastTapX = fingerStartX;
        lastTapY = fingerStartY;
        break;
    case Finger::Running:
        MouseButton(MiddleButton, false);
        break;
    case Finger::Clicking:
        if (!clickPressed) {
            // Pressed and released at the next pass.
            clickReleased = true;
            // The finger stays in Clicking so that TouchTick can still deliver the click; until
            // then new touches are ignored.
            return;
        }
        MouseButton(LeftButton, false);
        break;
    default:
        MouseButton(LeftButton, false);
        break;
    }
    finger = Finger::None;
    fingerId = -1;
}

// Needs calling regularly, since a finger that rests without moving sends no events that could
// start the walk.
void WebInput::TouchTick(double nowMs) {
    if (finger == Finger::Pending && nowMs - fingerDownMs >= HoldMs) {
        finger = Finger::Walking;
        MouseButton(LeftButton, true);
    }
    // With a mark of 7, the next ReadMouse raises the count to 8, and the tick after it presses
    // the button.
    if (finger == Finger::Clicking && !clickPressed && mouseReads > fingerReadMark) {
        clickPressed = true;
        MouseButton(LeftButton, true);
        // The finger has already gone, so the press and release happen together and the latch
        // alone carries the click to the next read.
        if (clickReleased) {
            MouseButton(LeftButton, false);
            finger = Finger::None;
            fingerId = -1;
        }
    }
}

void WebInput::WheelMoved(double pixels) {
    // A notch is 100 pixels; a touchpad's small steps add up to one.
    constexpr double Notch = 100.0;
    wheelPixels += pixels;
    // Truncates toward zero in both directions and keeps the rest: 60 and then 60 more pixels make
    // one notch with 20 left over.
    const auto notches = static_cast<int32_t>(wheelPixels / Notch);
    wheelPixels -= notches * Notch;
    // Browsers count scrolling down as positive, so subtracting makes it negative here. The clamp
    // bounds what piles up while nothing reads the mouse.
    wheelSinceRead = std::clamp(wheelSinceRead - notches, -1000, 1000);
}

// Latched presses and the wheel count survive, so a press made just before is still reported once.
// A touch click still waiting for its press is dropped.
void WebInput::ReleaseAll() {
    keysDown.fill(0);
    mouseState.buttons = {false, false, false};
    finger = Finger::None;
    fingerId = -1;
}

bool WebInput::ReadKeyboard(KeyTable& keys) {
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = keysDown[k] | keysPressedSinceRead[k];
    keysPressedSinceRead.fill(0);
    return true;
}

bool WebInput::ReadMouse(MouseReading& mouse) {
    // Counted for TouchTick, which waits for a read after the finger went down.
    ++mouseReads;
    mouse = mouseState;
    for (int b = 0; b < 3; ++b)
        mouse.buttons[b] = mouse.buttons[b] || buttonsPressedSinceRead[b];
    buttonsPressedSinceRead = {false, false, false};
    mouse.wheel = wheelSinceRead;
    wheelSinceRead = 0;
    return true;
}

// Starts from a neutral reading each time, so a pad that was unplugged leaves nothing pressed,
// then takes the first connected one.
void WebInput::SampleGamepad() {
    padPresent = false;
    pad = {};
    // Emscripten needs this sample before the count and status calls below.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !padPresent; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!state.connected) continue;
        padPresent = true;
        if (state.numAxes >= 2) {
            pad.x = ScaleAxis(state.axis[0]);
            pad.y = ScaleAxis(state.axis[1]);
        }
        // The count check makes buttons a smaller pad lacks read as not pressed.
        const auto pressed = [&](int b) { return b < state.numButtons && state.digitalButton[b]; };
        // The standard layout: 12-15 the d-pad.
        if (pressed(14)) pad.x = -1000;
        // Tested after left, so right wins if both are down; down wins over up the same way.
        if (pressed(15)) pad.x = 1000;
        if (pressed(12)) pad.y = -1000;
        if (pressed(13)) pad.y = 1000;
        // Buttons 1-12 as the SDL backend orders them: face buttons, shoulders,
        // back/start, stick presses, triggers.
        constexpr int order[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 6, 7};
        for (size_t b = 0; b < std::size(order); ++b) {
            // The position in the table gives the bit: browser button 8 stands at position 6 and
            // sets bit 6, which is button 7.
            if (pressed(order[b])) pad.buttons |= 1u << b;
        }
    }
}

// Returns the last sample without polling, so it is only as fresh as the latest SampleGamepad
// call.
bool WebInput::ReadJoystick(JoystickReading& joystick) {
    joystick = pad;
    return padPresent;
}

} // namespace torivela::web
