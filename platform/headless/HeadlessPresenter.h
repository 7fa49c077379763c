// A video output with no screen: it counts the presented frames and keeps a
// view of the last one. Used by headless runs and tests.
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
    // The last presented frame, rows packed without padding. Read from the
    // presented buffer itself (no copy is kept per frame: nothing looks at the
    // frames of a headless run), so drawing after the present shows here.
    std::vector<uint16_t> LastFrame() const;
    int32_t FrameWidth() const { return last.width; }
    int32_t FrameHeight() const { return last.height; }
    bool FullScreen() const { return fullScreen; }

private:
    PixelLayout layout;
    std::optional<std::string> openFailure;
    bool fullScreen = false;
    int64_t framesPresented = 0;
    FrameView last;
};

} // namespace torivela
