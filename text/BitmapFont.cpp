// Loading picture fonts and cutting their glyph sheets into cells.
#include "text/BitmapFont.h"

namespace torivela {

// Turns one picture into 256 addressable glyph cells and draws byte strings with them. Both
// loaders empty the font, record the cell size, load the sheet and then let BuildCells cut it into
// two parallel tables, anchored at the corner and at the centre. DrawString uses the corner table.
// The cells refer to the sheet owned by `image`, so the tables and the sheet have to be replaced
// together.
BitmapFont::BitmapFont(PackArchive& pack, const std::string& name, int32_t cellWidth,
                       int32_t cellHeight, bool allowVideoMemory, bool colourKeyFlag) {
    LoadFromPack(pack, name, cellWidth, cellHeight, allowVideoMemory, colourKeyFlag);
}

void BitmapFont::Clear() {
    // The cells go first because they were built with a raw pointer to the sheet that the last
    // line destroys.
    cells.fill(AnimCell());
    centredCells.fill(AnimCell());
    image.reset();
}

bool BitmapFont::LoadFromPack(PackArchive& pack, const std::string& name, int32_t width,
                              int32_t height, bool allowVideoMemory, bool colourKeyFlag) {
    Clear();
    cellWidth = width;
    cellHeight = height;
    image = std::make_unique<ImageSurface>();
    if (!image->LoadFromPack(pack, name, allowVideoMemory, colourKeyFlag, 1)) {
        image.reset();
        return false;
    }
    BuildCells();
    return true;
}

bool BitmapFont::LoadFromFile(const std::string& path, int32_t width, int32_t height,
                              bool allowVideoMemory, bool colourKeyFlag) {
    Clear();
    cellWidth = width;
    cellHeight = height;
    image = std::make_unique<ImageSurface>();
    if (!image->LoadFromFile(path, allowVideoMemory, colourKeyFlag, 1)) {
        image.reset();
        return false;
    }
    BuildCells();
    return true;
}

void BitmapFont::DrawString(Surface& dest, std::string_view text, int32_t x, int32_t y,
                            int32_t mode, int32_t alpha) const {
    for (char c : text) {
        if (c == '\0') break;
        // Plain char may be signed; without the cast, bytes from 0x80 up would become huge
        // indices.
        cells[static_cast<uint8_t>(c)].Draw(dest, x, y, mode, alpha);
        // The sum is made in 64 bits because a long string could overflow a signed 32-bit x.
        x = static_cast<int32_t>(int64_t{x} + cellWidth);
    }
}

void BitmapFont::BuildCells() {
    // A cell larger than the sheet fits nowhere; this also keeps the sums small.
    if (cellWidth < 1 || cellHeight < 1 || cellWidth > image->Width() ||
        cellHeight > image->Height())
        return;
    int32_t x = 0, y = 0;
    for (size_t code = 0; code < cells.size(); ++code) {
        const AnimCell cell(image.get(), x, y, cellWidth, cellHeight, 0, 0, false);
        // A partial column still uses up a code: with a sheet 100 wide and cells 16 wide, code 6
        // at x = 96 stays empty and code 7 starts the next row.
        if (cell.InsideImage()) {
            cells[code] = cell;
            centredCells[code] = AnimCell(image.get(), x, y, cellWidth, cellHeight, cellWidth >> 1,
                                          cellHeight >> 1, false);
        }
        x += cellWidth;
        if (x >= image->Width()) {
            x = 0;
            y += cellHeight;
            if (y >= image->Height()) break; // the remaining cells stay empty
        }
    }
}

} // namespace torivela
