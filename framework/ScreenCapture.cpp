// Back-buffer captures and full-screen draws.
#include "framework/ScreenCapture.h"

#include "display/Display.h"
#include "framework/GameServices.h"
#include "resource/PackArchive.h"

namespace torivela {

// Lends out the display and the data pack as plain pointers that the services keep owning, and
// copies or draws the whole screen through them. The display is fetched anew on each capture or
// draw.
Display* BackBuffer() {
    return services.display.get();
}

PackArchive* DataPackArchive() {
    return services.packs[DataPack].get();
}

std::unique_ptr<ImageSurface> CaptureScreen(bool colourKeyFlag) {
    auto capture =
        std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight, false, colourKeyFlag, 1);
    // Without a valid display the new surface is returned undrawn, not null.
    if (Display* display = BackBuffer(); display && display->Valid())
        display->Draw(*capture, 0, 0, 0, 256);
    return capture;
}

void DrawToScreen(Surface& picture, int32_t mode, int32_t alpha) {
    Display* display = BackBuffer();
    if (!display) return;
    picture.DrawTo(*display, 0, 0, &FullScreenRect, mode, alpha);
}

} // namespace torivela
