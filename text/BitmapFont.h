// BitmapFont: a picture font of fixed-size cells, one per byte value, cut from
// a glyph sheet that holds rows of cells from left to right, code 0 at the top left.
#pragma once

#include "anim/AnimCell.h"
#include "display/ImageSurface.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace torivela {

class BitmapFont {
public:
    BitmapFont() = default;
    // Loads the sheet; when that fails every cell stays empty and draws nothing.
    BitmapFont(PackArchive& pack, const std::string& name, int32_t cellWidth, int32_t cellHeight,
               bool allowVideoMemory, bool colourKeyFlag);
    virtual ~BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Replace the sheet and the cell size; on failure the font is left empty.
    bool LoadFromPack(PackArchive& pack, const std::string& name, int32_t cellWidth,
                      int32_t cellHeight, bool allowVideoMemory, bool colourKeyFlag);
    bool LoadFromFile(const std::string& path, int32_t cellWidth, int32_t cellHeight,
                      bool allowVideoMemory, bool colourKeyFlag);

    // Draws each byte's cell (top-left anchored) up to the first zero byte,
    // moving right by the cell width after each.
    void DrawString(Surface& dest, std::string_view text, int32_t x, int32_t y, int32_t mode,
                    int32_t alpha) const;

    // Cells anchored at their top-left corner, and at their centre.
    const AnimCell& Cell(uint8_t code) const { return cells[code]; }
    const AnimCell& CentredCell(uint8_t code) const { return centredCells[code]; }
    int32_t CellWidth() const { return cellWidth; }
    int32_t CellHeight() const { return cellHeight; }
    const ImageSurface* Image() const { return image.get(); }

private:
    void Clear();
    // Cells that would reach outside the sheet stay empty.
    void BuildCells();

    std::unique_ptr<ImageSurface> image;
    std::array<AnimCell, 256> cells;
    std::array<AnimCell, 256> centredCells;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
};

} // namespace torivela
