// The debug overlay's built-in 8 x 16 font of printable ASCII (32 to 126),
// generated at build time.
#pragma once

#include <cstdint>

namespace torivela {

extern const uint8_t DebugFontGlyphs[95][16];

} // namespace torivela
