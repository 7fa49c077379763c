// The browser backend: the page's <canvas> as the window, the HTML5 input
// events, Web Audio and the real clock. Frames are converted to RGBA and put
// on the canvas once per drawn frame; the page scales the canvas to fit.
#pragma once

#include "platform/PlatformWindow.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebInput.h"

#include <memory>
#include <vector>

namespace torivela::web {

class WebWindow : public PlatformWindow, public VideoPresenter {
public:
    std::optional<std::string> Start(const WindowSettings& settings) override;
    void Stop() override;
    // Samples the gamepad and moves the sound on; events themselves arrive
    // through callbacks between main-loop passes.
    bool PumpEvents() override;
    void Destroy() override;
    // Shows the text in the page (and on the console).
    void ShowMessageBox(const std::string& caption, const std::string& text) override;

    Clock& SystemClock() override { return clock; }
    InputBackend& Input() override { return *input; }
    VideoPresenter& Video() override { return *this; }
    AudioDevice& Audio(bool silent) override;

    std::optional<std::string> OpenOutput(int32_t width, int32_t height, bool fullScreen) override;
    PixelLayout BackBufferLayout() const override { return PixelLayout::Rgb565; }
    void PresentFrame(const FrameView& frame) override;

    // Fingers play the battle (see WebInput); set by the main loop each pass.
    void SetTouchBattle(bool on) {
        if (input) input->SetTouchBattle(on);
    }
    // A hidden page: the clock stops and held keys and fingers are let go, so
    // the game resumes where it was when it is shown again.
    void SetHidden(bool hidden);

private:
    WebClock clock;
    std::unique_ptr<WebInput> input;
    WebAudio audio{clock};
    std::vector<uint8_t> rgba;
    bool open = false;
};

} // namespace torivela::web
