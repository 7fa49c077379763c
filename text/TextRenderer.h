// DrawText: zero-terminated Shift-JIS text drawn with a bitmap font into a
// 16-bit surface, each glyph row in its own colour of a vertical ramp, glyph
// codes either shading the text colour or darkening the background, opaque or
// faded by an alpha.
#pragma once

#include <cstdint>
#include <span>

namespace torivela {

class FontFile;
class Surface;

// Alpha at which (and above which) text is drawn opaque.
inline constexpr int32_t OpaqueTextAlpha = 256;

// Each channel of the 16-bit pixel `colour` times weight / 32, rounded down,
// through the packed pair masks of the current layout.
uint16_t ScaleColour(uint32_t colour, uint32_t weight, uint32_t pairMaskRbHigh,
                     uint32_t pairMaskGHigh);

// Draws `text` with its first character's top-left corner at (x, y), clipped to
// the surface. ramp[r] colours glyph row r; rows past the end of the ramp take
// its last colour. Alpha 0 or less draws nothing.
void DrawText(const FontFile* font, Surface& surface, const char* text, int32_t x, int32_t y,
              std::span<const uint16_t> ramp, int32_t alpha);

} // namespace torivela
