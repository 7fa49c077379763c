// Display: the 640 x 480 back buffer every frame is drawn into, presented once
// per drawn frame through the platform's video output.
#pragma once

#include "display/Surface.h"

#include <cstdint>

namespace torivela {

class VideoPresenter;

class Display : public Surface {
public:
    // Records itself as the current display.
    Display();
    ~Display() override;

    // Opens the output, sets the process-wide pixel layout to the output's and
    // creates the back buffer, cleared to black. Only 16 bits per pixel are
    // drawable. Returns false on any failure; the object stays destroyable.
    bool Start(VideoPresenter& presenter, bool fullScreen, int32_t width, int32_t height,
               int32_t bitsPerPixel, bool systemMemory);
    // Copies the whole back buffer to the output. `wait` changes nothing: the
    // copy always waits until the output has taken it.
    void Present(bool wait);

    bool FullScreen() const { return fullScreen; }
    int32_t BitsPerPixel() const { return bitsPerPixel; }

    // The one display, or null before it is made and after it is gone.
    static Display* Current();
    // Set by Start; every surface lives in system memory either way.
    static bool SystemMemorySurfaces();

private:
    VideoPresenter* presenter = nullptr;
    bool fullScreen = false;
    int32_t bitsPerPixel = 0;
};

} // namespace torivela
