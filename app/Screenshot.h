// F12 screenshots: the back buffer saved as the first free "SCREEN%02d.BMP".
#pragma once

#include <string>

namespace torivela {

class Surface;

// The first name "SCREEN%02d.BMP" (0, 1, …, 99, 100, …) in `dir` that no
// file takes.
std::string NextScreenshotName(const std::string& dir = ".");
// Saves `surface` under the next free name; never replaces an existing file.
bool TakeScreenshot(Surface& surface, const std::string& dir = ".");

} // namespace torivela
