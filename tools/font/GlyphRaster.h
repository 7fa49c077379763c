// GlyphRaster: renders characters of a TrueType or OpenType font with FreeType
// into anti-aliased coverage cells of the font file's glyph size.
#pragma once

#include "tools/font/GlyphShading.h"

#include <cstdint>
#include <memory>
#include <string>

namespace torivela::tools {

class GlyphRaster {
public:
    // Opens the font at `pixelSize` for cells `cellHeight` rows high; null
    // with `error` set when FreeType cannot read it.
    static std::unique_ptr<GlyphRaster> Open(const std::string& path, int32_t pixelSize,
                                             int32_t cellHeight, std::string& error);
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    // Whether the font maps the character to a glyph.
    bool Has(char32_t codePoint) const;
    // The character's coverage in a cellWidth-wide cell: its advance centred
    // (one column is kept on the right for the shadow), its baseline at the
    // same row in every cell.
    GlyphCanvas Render(char32_t codePoint, int32_t cellWidth) const;

private:
    GlyphRaster() = default;

    struct FreeTypeState;
    std::unique_ptr<FreeTypeState> ft;
    int32_t cellHeight = 0;
    int32_t baseline = 0;
};

} // namespace torivela::tools
