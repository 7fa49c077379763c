// Turns a glyph's anti-aliased coverage into the font's 4-bit pixel codes:
// coverage becomes the seven levels of the text colour (codes 9-15), and a soft
// one-pixel outline with a drop shadow to the lower right becomes the
// darkening codes (1-8), so that text reads over light and dark pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torivela::tools {

// A cell of width x height values, row by row.
struct GlyphCanvas {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> values;

    GlyphCanvas(int32_t w, int32_t h)
        : width(w), height(h), values(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
    uint8_t At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0; // no ink outside
        return values[static_cast<size_t>(y) * width + x];
    }
    // Inside the cell only.
    uint8_t& Set(int32_t x, int32_t y) { return values[static_cast<size_t>(y) * width + x]; }
};

// Coverage 0-255 in, codes 0-15 out (same size).
GlyphCanvas ShadeGlyph(const GlyphCanvas& coverage);

} // namespace torivela::tools
