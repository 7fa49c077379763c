// The SDL backend: a window (desktop full screen with the 640 x 480 picture
// scaled by nearest neighbour, aspect kept and letterboxed, or windowed at a
// whole scale), the back buffer shown through a streaming RGB565 texture, the
// arrow cursor, message boxes, Alt+Enter switching full screen, and the sound
// output (an SDL audio device, or a silent clocked one for --mute).
#pragma once

#include "platform/PlatformWindow.h"
#include "platform/SystemClock.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPtr.h"
#include "sound/TimerAudio.h"

#include <vector>

namespace torivela::sdl {

class SdlWindow : public PlatformWindow, private VideoPresenter {
public:
    SdlWindow();
    ~SdlWindow() override;

    std::optional<std::string> Start(const WindowSettings& settings) override;
    void Stop() override;
    bool PumpEvents() override;
    void Destroy() override;
    bool Active() const override { return active; }
    void ShowMessageBox(const std::string& caption, const std::string& text) override;

    void SetFullScreen(bool on) override;
    void SetIntegerScale(bool on) override;
    void ShowSystemCursor(bool on) override;

    Clock& SystemClock() override { return clock; }
    InputBackend& Input() override { return *input; }
    VideoPresenter& Video() override { return *this; }
    AudioDevice& Audio(bool silent) override {
        return silent ? static_cast<AudioDevice&>(silentAudio) : audio;
    }

private:
    std::optional<std::string> OpenOutput(int32_t width, int32_t height, bool fullScreen) override;
    PixelLayout BackBufferLayout() const override { return PixelLayout::Rgb565; }
    void PresentFrame(const FrameView& frame) override;
    void ToggleFullScreen();
    // Makes the real window the size SDL draws for, when nothing else did.
    void MatchWindowSize();

    WindowSettings settings;
    torivela::SystemClock clock;
    SdlAudio audio;
    TimerAudio silentAudio;
    std::unique_ptr<SdlInput> input;
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    SdlPtr<SDL_Texture> texture;
    SdlPtr<SDL_Cursor> cursor;
    // The last frame shown: an unchanged frame is not sent again, which keeps a
    // still screen cheap; exposure or a mode change forces the next one.
    std::vector<uint16_t> shownFrame;
    bool forcePresent = true;
    bool videoStarted = false;
    bool fullScreen = false;
    bool open = false;
    bool active = true; // until the desktop says the focus went elsewhere
};

} // namespace torivela::sdl
