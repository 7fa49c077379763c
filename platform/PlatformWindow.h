// The window a backend gives the game: its event pump, the two fatal message
// boxes, and the clock, input, video and sound output that belong to it. Backends are
// listed in one table and chosen by name at start-up.
#pragma once

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/InputBackend.h"
#include "platform/VideoPresenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torivela {

struct WindowSettings {
    std::string title = "TORIVELA";
    bool fullScreen = true;
    int32_t scale = 1;         // windowed: 640 x 480 times this
    bool integerScale = false; // full screen: whole multiples only
    // A gamecontrollerdb.txt of pads to add to the ones the backend knows.
    std::string controllerDatabase;
    // Called when the player switches between window and full screen.
    std::function<void(bool fullScreen)> fullScreenChanged;
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Creates the window; an error text on failure.
    virtual std::optional<std::string> Start(const WindowSettings& settings) = 0;
    virtual void Stop() = 0;
    // Handles every waiting event. False once the window is gone (closed by
    // the user or destroyed by the game): the message loop then ends.
    virtual bool PumpEvents() = 0;
    // Destroys the window (the quit scene).
    virtual void Destroy() = 0;
    // Whether the window has the keyboard focus; a window without a desktop
    // (headless) is always active.
    virtual bool Active() const { return true; }
    // The screen settings the options panel changes; a backend without a
    // desktop ignores them.
    virtual void SetFullScreen(bool) {}
    virtual void SetIntegerScale(bool) {}
    // Shows or hides the system's mouse cursor over the window (hidden while
    // the game draws a larger pointer itself).
    virtual void ShowSystemCursor(bool) {}
    // Shows a modal message box (and writes its text to stderr).
    virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;

    virtual Clock& SystemClock() = 0;
    virtual InputBackend& Input() = 0;
    virtual VideoPresenter& Video() = 0;
    // The sound output; `silent` (--mute) gives one that opens no device and
    // only keeps the mixer's time.
    virtual AudioDevice& Audio(bool silent) = 0;
};

struct WindowBackend {
    std::string name;
    std::function<std::unique_ptr<PlatformWindow>()> create;
};

} // namespace torivela
