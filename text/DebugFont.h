// The debug overlay's built-in font, generated at build time: 8 x 16 cells of
// printable ASCII (32 to 126) and of the half-width katakana (0xA1 to 0xDF),
// and 16 x 16 cells of the double-byte Shift-JIS characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torivela {

extern const uint8_t DebugFontGlyphs[95][16];
extern const uint8_t DebugFontKanaGlyphs[63][16];

// A double-byte character: its two Shift-JIS bytes (lead byte high) and 16
// rows of two bytes each.
struct DebugFontWideGlyph {
    uint16_t code;
    uint8_t rows[32];
};

// Sorted by code; characters the font cannot show are left out.
extern const DebugFontWideGlyph DebugFontWideGlyphs[];
extern const size_t DebugFontWideGlyphCount;

} // namespace torivela
