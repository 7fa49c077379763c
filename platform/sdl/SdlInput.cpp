// SDL keyboard, mouse and game controller reading.
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlKeyMap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace torivela::sdl {

namespace {

// Axis in -1000..1000 with a 25 % dead zone that pulls small deflections to 0.
int32_t ScaleAxis(Sint16 raw) {
    // Values past the dead zone are not rescaled, so the result jumps from 0 to 250: raw 8191
    // gives 249 and reads as 0, raw 8192 gives 250 and is kept.
    int32_t v = static_cast<int32_t>(raw) * 1000 / 32767;
    v = std::clamp(v, -1000, 1000);
    return std::abs(v) < 250 ? 0 : v;
}

} // namespace

SdlInput::SdlInput(const std::string& mappings) {
    // Without the controller subsystem the controller stays null, and keyboard and mouse reading
    // still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    std::error_code ec;
    // The error code overload keeps a bad path from throwing. Mappings load before the first open
    // because SDL_IsGameController accepts only devices that have one.
    if (!mappings.empty() && std::filesystem::is_regular_file(mappings, ec) &&
        SDL_GameControllerAddMappingsFromFile(mappings.c_str()) < 0) {
        std::fprintf(stderr, "torivela: %s: %s\n", mappings.c_str(), SDL_GetError());
    }
    OpenFirstController();
}

SdlInput::~SdlInput() {
    if (controller) SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Tries devices in SDL's order and keeps the first that opens; one that fails leaves the pointer
// null, so the loop goes on to the next.
void SdlInput::OpenFirstController() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    }
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        mouseState.x = event.motion.x;
        mouseState.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        mouseState.x = event.button.x;
        mouseState.y = event.button.y;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Readings order the buttons left, right, middle, unlike SDL's own numbering. Other
        // buttons get -1 and update only the position.
        int index = event.button.button == SDL_BUTTON_LEFT     ? 0
                    : event.button.button == SDL_BUTTON_RIGHT  ? 1
                    : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
        if (index >= 0) {
            mouseState.buttons[index] = down;
            if (down) buttonsPressedSinceRead[index] = true;
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        wheelSinceRead +=
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_KEYDOWN:
        // Only the press is latched here; whether a key is still held comes from SDL's state table
        // in ReadKeyboard. Code 0 means the game has no such key.
        if (uint8_t code = ScanCodeFor(event.key.keysym.scancode))
            keysPressedSinceRead[code] = 0x80;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller) OpenFirstController();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal event carries an instance ID, not a device index, so it is compared with the
        // open controller's own ID. Another pad being unplugged changes nothing.
        if (controller && event.cdevice.which ==
                              SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
            OpenFirstController();
        }
        break;
    default:
        break;
    }
}

bool SdlInput::ReadKeyboard(KeyTable& keys) {
    int count = 0;
    // SDL owns this array and indexes it by scancode, so each entry is translated to the game's
    // code.
    const Uint8* state = SDL_GetKeyboardState(&count);
    keys.fill(0);
    for (int i = 0; i < count; ++i) {
        if (!state[i]) continue;
        uint8_t code = ScanCodeFor(static_cast<SDL_Scancode>(i));
        if (code) keys[code] = 0x80;
    }
    for (int k = 0; k < 256; ++k)
        keys[k] |= keysPressedSinceRead[k];
    // Cleared once merged, so a tap is reported by exactly one read.
    keysPressedSinceRead.fill(0);
    return true;
}

bool SdlInput::ReadMouse(MouseReading& mouse) {
    mouse = mouseState;
    for (int b = 0; b < 3; ++b)
        mouse.buttons[b] = mouse.buttons[b] || buttonsPressedSinceRead[b];
    // The held state in mouseState stays; only the latches are used up by this read.
    buttonsPressedSinceRead = {false, false, false};
    mouse.wheel = wheelSinceRead;
    wheelSinceRead = 0;
    return true;
}

bool SdlInput::ReadJoystick(JoystickReading& joystick) {
    // Reset before the controller check, so a caller without a controller gets a neutral reading
    // along with false.
    joystick = {};
    if (!controller) return false;
    // stickX and stickY keep the raw axis values, while x and y get the scaled ones with the dead
    // zone.
    joystick.stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    joystick.stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    joystick.x = ScaleAxis(static_cast<Sint16>(joystick.stickX));
    joystick.y = ScaleAxis(static_cast<Sint16>(joystick.stickY));
    auto pressed = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(controller, b) != 0;
    };
    if (pressed(SDL_CONTROLLER_BUTTON_DPAD_UP)) joystick.dpad |= 1;
    if (pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) joystick.dpad |= 2;
    if (pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) joystick.dpad |= 4;
    if (pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) joystick.dpad |= 8;
    // The d-pad overrides the stick at full deflection. If opposite directions are both down,
    // right and down win because they are tested last.
    if (joystick.dpad & 4) joystick.x = -1000;
    if (joystick.dpad & 8) joystick.x = 1000;
    if (joystick.dpad & 1) joystick.y = -1000;
    if (joystick.dpad & 2) joystick.y = 1000;
    // Buttons 1-12: face buttons, shoulders, back/start, stick presses, triggers.
    const SDL_GameControllerButton order[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    for (size_t i = 0; i < std::size(order); ++i) {
        if (pressed(order[i])) joystick.buttons |= 1u << i;
    }
    // Triggers are axes running from 0 to 32767, so they count as pressed past about half way.
    if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384) {
        joystick.buttons |= 1u << 10;
    }
    if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384) {
        joystick.buttons |= 1u << 11;
    }
    return true;
}

} // namespace torivela::sdl
