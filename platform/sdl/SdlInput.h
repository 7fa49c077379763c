// The SDL input backend: keyboard state through the scan-code map, the mouse
// in picture coordinates (tracked from events, which SDL reports in the
// renderer's logical 640 x 480 space), and the first game controller.
#pragma once

#include "platform/InputBackend.h"

#include <SDL.h>

#include <array>
#include <string>

namespace torivela::sdl {

class SdlInput : public InputBackend {
public:
    // `mappings`: a gamecontrollerdb.txt whose pads are added to the ones SDL
    // knows (SDL reads SDL_GAMECONTROLLERCONFIG itself); empty or missing: none.
    explicit SdlInput(const std::string& mappings = {});
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Called by the event pump for every event.
    void HandleEvent(const SDL_Event& event);

    bool HasKeyboard() const override { return true; }
    bool HasMouse() const override { return true; }
    bool HasJoystick() const override { return controller != nullptr; }
    bool ReadKeyboard(KeyTable& keys) override;
    bool ReadMouse(MouseReading& mouse) override;
    bool ReadJoystick(JoystickReading& joystick) override;

private:
    void OpenFirstController();

    SDL_GameController* controller = nullptr;
    MouseReading mouseState;
    // Keys and buttons that went down since the last read: a tap shorter than
    // a frame still shows as down for one frame.
    KeyTable keysPressedSinceRead{};
    std::array<bool, 3> buttonsPressedSinceRead{};
    int32_t wheelSinceRead = 0;
};

} // namespace torivela::sdl
