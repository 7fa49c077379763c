// FreeType glyph rendering for the font builder.
#include "tools/font/GlyphRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace torivela::tools {

// Rasterises single characters with FreeType into coverage cells of a fixed size. Open starts the
// library, loads the face, sets its size and works out one baseline for all cells; on an error it
// returns null, and this destructor frees whatever already exists. The face goes before the
// library, which would otherwise destroy it first. Render loads into the face's single glyph slot,
// so calls on one object must not overlap although the method is const.
struct GlyphRaster::FreeTypeState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeState() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<GlyphRaster> GlyphRaster::Open(const std::string& path, int32_t pixelSize,
                                               int32_t cellHeight, std::string& error) {
    // make_unique cannot reach the private constructor.
    std::unique_ptr<GlyphRaster> raster(new GlyphRaster);
    raster->ft = std::make_unique<FreeTypeState>();
    if (FT_Init_FreeType(&raster->ft->library)) {
        error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(raster->ft->library, path.c_str(), 0, &raster->ft->face)) {
        error = "not a font FreeType can read";
        return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both directions.
    if (FT_Set_Pixel_Sizes(raster->ft->face, 0, static_cast<FT_UInt>(pixelSize))) {
        error = "the font has no size " + std::to_string(pixelSize);
        return nullptr;
    }
    const FT_Size_Metrics& m = raster->ft->face->size->metrics;
    // FreeType gives these in 1/64 pixel; adding 32 rounds to the nearest pixel, so 1130 becomes
    // 18. The descender is negative below the baseline and is negated to count rows.
    const int32_t ascender = static_cast<int32_t>((m.ascender + 32) >> 6);
    const int32_t descender = static_cast<int32_t>((-m.descender + 32) >> 6);
    // The line box is centred in the rows left after one row of outline at
    // the top and two (outline and shadow) at the bottom.
    raster->cellHeight = cellHeight;
    // For a 24-row cell with ascender 15 and descender 4, this is 1 + (21 - 19) / 2 + 15 = 17.
    raster->baseline = 1 + (cellHeight - 3 - (ascender + descender)) / 2 + ascender;
    return raster;
}

// Defined here because destroying the unique_ptr needs the complete FreeTypeState.
GlyphRaster::~GlyphRaster() = default;

bool GlyphRaster::Has(char32_t codePoint) const {
    // Index 0 is FreeType's answer for a character the font does not map.
    return FT_Get_Char_Index(ft->face, codePoint) != 0;
}

GlyphCanvas GlyphRaster::Render(char32_t codePoint, int32_t cellWidth) const {
    GlyphCanvas cell(cellWidth, cellHeight);
    FT_Face face = ft->face;
    // Embedded bitmaps are ignored, so glyphs come from the outlines with grey levels. If loading
    // fails, the cell is returned with nothing drawn.
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL))
        return cell;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below expects one byte per pixel and rows stored from the top down; a negative
    // pitch means the opposite order.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return cell;
    const int32_t advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    // The column kept for the shadow is taken off first: width 24 and advance 20 give (23 - 20) /
    // 2 = 1. An advance wider than the cell can make this negative, and the column check below
    // clips the glyph.
    const int32_t originX = (cellWidth - 1 - advance) / 2;
    const int32_t left = originX + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline while rows count downwards: baseline 17 and top
    // 15 start the glyph at row 2.
    const int32_t top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int32_t y = top + static_cast<int32_t>(row);
        if (y < 0 || y >= cellHeight) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int32_t x = left + static_cast<int32_t>(col);
            if (x < 0 || x >= cellWidth) continue;
            // Rows are stepped by pitch, not width, because FreeType may pad them.
            cell.Set(x, y) = bitmap.buffer[static_cast<size_t>(row) * bitmap.pitch + col];
        }
    }
    return cell;
}

} // namespace torivela::tools
