// The in-memory video output.
#include "platform/headless/HeadlessPresenter.h"

#include <algorithm>

namespace torivela {

std::optional<std::string> HeadlessPresenter::OpenOutput(int32_t width, int32_t height,
                                                         bool newFullScreen) {
    if (openFailure) {
        std::optional<std::string> why = std::move(openFailure);
        openFailure.reset();
        return why;
    }
    if (width < 1 || height < 1) return "bad frame size";
    fullScreen = newFullScreen;
    return std::nullopt;
}

void HeadlessPresenter::PresentFrame(const FrameView& frame) {
    frameWidth = frame.width;
    frameHeight = frame.height;
    lastFrame.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint16_t* row = frame.pixels + static_cast<size_t>(y) * frame.pitch;
        std::copy_n(row, frame.width, lastFrame.begin() + static_cast<ptrdiff_t>(y) * frame.width);
    }
    ++framesPresented;
}

} // namespace torivela
