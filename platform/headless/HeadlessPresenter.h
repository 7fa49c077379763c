// A video output that keeps presented frames in memory: the last frame and
// how many were presented. Used by headless runs and tests.
#pragma once

#include "platform/VideoPresenter.h"

#include <vector>

namespace torivela {

class HeadlessPresenter : public VideoPresenter {
public:
    explicit HeadlessPresenter(PixelLayout layout = PixelLayout::Rgb565) : layout(layout) {}

    std::optional<std::string> OpenOutput(int32_t width, int32_t height, bool fullScreen) override;
    PixelLayout BackBufferLayout() const override { return layout; }
    void PresentFrame(const FrameView& frame) override;

    // Makes the next OpenOutput fail with this text (for failure paths).
    void FailNextOpen(std::string why) { openFailure = std::move(why); }

    int64_t FramesPresented() const { return framesPresented; }
    // The last presented frame, rows packed without padding.
    const std::vector<uint16_t>& LastFrame() const { return lastFrame; }
    int32_t FrameWidth() const { return frameWidth; }
    int32_t FrameHeight() const { return frameHeight; }
    bool FullScreen() const { return fullScreen; }

private:
    PixelLayout layout;
    std::optional<std::string> openFailure;
    bool fullScreen = false;
    int64_t framesPresented = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    std::vector<uint16_t> lastFrame;
};

} // namespace torivela
