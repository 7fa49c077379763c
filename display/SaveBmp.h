// The screenshot writer: a surface saved as a 24-bit bottom-up BMP file.
#pragma once

#include <string>

namespace torivela {

class Surface;

// Writes the surface's pixels, each channel as UnpackRgb gives it; false when
// the file cannot be created or written.
bool SaveBmp(Surface& surface, const std::string& path);

} // namespace torivela
