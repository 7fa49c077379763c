// The video output the display presents its finished back buffer through: a
// window or full screen on a real backend, memory on the headless one.
#pragma once

#include "core/PixelFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torivela {

// One finished frame: width x height 16-bit pixels, rows pitch pixels apart.
struct FrameView {
    const uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    PixelLayout layout = PixelLayout::Rgb565;
};

class VideoPresenter {
public:
    virtual ~VideoPresenter() = default;

    // Prepares output for frames of this size; an error text on failure.
    virtual std::optional<std::string> OpenOutput(int32_t width, int32_t height,
                                                  bool fullScreen) = 0;
    // The 16-bit layout the back buffer is to be drawn in.
    virtual PixelLayout BackBufferLayout() const = 0;
    // Shows one frame; returns once the output has taken its copy.
    virtual void PresentFrame(const FrameView& frame) = 0;
    // The pixels of the frames presented so far are about to be freed.
    virtual void ReleaseFrames() {}
};

} // namespace torivela
