// The display back buffer and its presentation.
#include "display/Display.h"

#include "platform/VideoPresenter.h"

namespace torivela {

namespace {
Display* currentDisplay = nullptr;
bool systemMemorySurfaces = false;
} // namespace

Display::Display() {
    currentDisplay = this;
}

Display::~Display() {
    // The output may still refer to the back buffer's pixels.
    if (presenter) presenter->ReleaseFrames();
    if (currentDisplay == this) currentDisplay = nullptr;
}

Display* Display::Current() {
    return currentDisplay;
}

bool Display::SystemMemorySurfaces() {
    return systemMemorySurfaces;
}

bool Display::Start(VideoPresenter& output, bool newFullScreen, int32_t width, int32_t height,
                    int32_t newBitsPerPixel, bool systemMemory) {
    if (presenter) presenter->ReleaseFrames();
    presenter = nullptr;
    fullScreen = newFullScreen;
    bitsPerPixel = newBitsPerPixel;
    SetColourKeyFlag(false);
    systemMemorySurfaces = systemMemory;
    if (bitsPerPixel != 16) return false;
    if (output.OpenOutput(width, height, fullScreen)) return false;
    SetPixelLayout(output.BackBufferLayout());
    // Create gives black pixels: no clear needed.
    if (!Create(width, height, false, false)) return false;
    presenter = &output;
    return true;
}

void Display::Present(bool /*wait*/) {
    if (!presenter || !Valid()) return;
    presenter->PresentFrame({Row(0), Width(), Height(), Pitch(), CurrentPixelFormat().Layout()});
}

} // namespace torivela
