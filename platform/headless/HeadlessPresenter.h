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
    // Keeps a copy of the last frame in place of the view of its buffer.
    void ReleaseFrames() override;

    // Makes the next OpenOutput fail with this text (for failure paths).
    void FailNextOpen(std::string why) { openFailure = std::move(why); }

    int64_t FramesPresented() const { return framesPresented; }
    // The last presented frame, rows packed without padding. Read from the
    // presented buffer itself (no copy is kept per frame: nothing looks at the
    // frames of a headless run), so drawing after the present shows here,
    // until the buffer is released: then from a copy taken at its release.
    std::vector<uint16_t> LastFrame() const;
    // From now on every present keeps a copy, so LastFrame shows the frame as
    // it was presented (for tests of what is drawn only for the output).
    void CopyEachFrame() { copyEachFrame = true; }
    int32_t FrameWidth() const { return last.width; }
    int32_t FrameHeight() const { return last.height; }
    bool FullScreen() const { return fullScreen; }

private:
    PixelLayout layout;
    std::optional<std::string> openFailure;
    bool fullScreen = false;
    int64_t framesPresented = 0;
    FrameView last;
    bool copyEachFrame = false;
    std::vector<uint16_t> copy; // the last frame's rows, packed; when last.pixels is its own
};

} // namespace torivela
