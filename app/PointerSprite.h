// The arrow the game draws where the controller's pointer is (the system mouse
// cursor may be hidden or elsewhere while a controller steers).
#pragma once

#include <cstdint>

namespace torivela {

class Surface;

// Draws the arrow with its tip at (x, y), each of its pixels `scale` x
// `scale` (1-3) pixels, clipped to the surface.
void DrawPointerSprite(Surface& surface, int32_t x, int32_t y, int32_t scale = 1);

} // namespace torivela
