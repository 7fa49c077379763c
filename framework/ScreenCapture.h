// Helpers of the screen objects: the back buffer they draw into, the data
// pack, and captures of the whole back buffer.
#pragma once

#include "display/ImageSurface.h"

#include <memory>

namespace torivela {

class Display;
class PackArchive;

inline constexpr int32_t ScreenWidth = 640;
inline constexpr int32_t ScreenHeight = 480;
inline constexpr Rect FullScreenRect{0, 0, ScreenWidth, ScreenHeight};

// The display's back buffer, or null before start-up and after shutdown.
Display* BackBuffer();
// The data pack, or null when there is none.
PackArchive* DataPackArchive();

// A 640 x 480 picture holding the back buffer's current content (black when
// there is no back buffer).
std::unique_ptr<ImageSurface> CaptureScreen(bool colourKeyFlag);

// Draws `picture` onto the back buffer at (0, 0) through the full screen
// rectangle with a mode and a blend parameter.
void DrawToScreen(Surface& picture, int32_t mode, int32_t alpha);

} // namespace torivela
