// The in-memory video output.
#include "platform/headless/HeadlessPresenter.h"

namespace torivela {

// Presenting stores only a view of the caller's pixels; ReleaseFrames swaps it for a packed copy
// before they are freed, and LastFrame reads whichever is held.
std::optional<std::string> HeadlessPresenter::OpenOutput(int32_t width, int32_t height,
                                                         bool newFullScreen) {
    if (openFailure) {
        std::optional<std::string> why = std::move(openFailure);
        // Moving from an optional leaves it engaged, so the reset is what makes the failure happen
        // once.
        openFailure.reset();
        return why;
    }
    if (width < 1 || height < 1) return "bad frame size";
    fullScreen = newFullScreen;
    return std::nullopt;
}

void HeadlessPresenter::PresentFrame(const FrameView& frame) {
    last = frame;
    ++framesPresented;
    if (copyEachFrame) ReleaseFrames();
}

void HeadlessPresenter::ReleaseFrames() {
    // Nothing to do without a frame, or when the view already points at the copy.
    if (!last.pixels || last.pixels == copy.data()) return;
    copy = LastFrame();
    last.pixels = copy.data();
    // The copy has no padding between rows.
    last.pitch = last.width;
}

std::vector<uint16_t> HeadlessPresenter::LastFrame() const {
    std::vector<uint16_t> pixels;
    if (!last.pixels) return pixels;
    pixels.reserve(static_cast<size_t>(last.width) * last.height);
    for (int32_t y = 0; y < last.height; ++y) {
        const uint16_t* row = last.pixels + static_cast<size_t>(y) * last.pitch;
        pixels.insert(pixels.end(), row, row + last.width);
    }
    return pixels;
}

} // namespace torivela
