// Shelf packing of the cells and the animation file around them.
#include "content/animations/SpriteSheet.h"

#include <algorithm>
#include <stdexcept>

namespace torivela::content {

namespace {
// AddCell only reserves a place, left to right on shelves, and stores the painter; Build later
// draws all cells on one canvas and encodes their records with the sequences. A cell's number is
// its order of adding, and frames refer to it.
constexpr int32_t Gap = 1; // between cells, so that stretched draws never reach a neighbour
}

SpriteSheet::SpriteSheet(std::string image, int32_t width)
    : imageName(std::move(image)), sheetWidth(width) {}

uint32_t SpriteSheet::AddCell(int32_t width, int32_t height, int32_t anchorX, int32_t anchorY,
                              CellPainter paint) {
    if (width > sheetWidth) throw std::logic_error(imageName + ": cell wider than the sheet");
    // Starts a new shelf below the tallest cell of the current one. On a 512 wide sheet, a second
    // 280 x 34 cell would end at 281 + 280 = 561, so it goes to x = 0, y = 35.
    if (cursorX + width > sheetWidth) {
        cursorX = 0;
        cursorY += rowHeight + Gap;
        rowHeight = 0;
    }
    AniCellRecord record{cursorX, cursorY, width, height, anchorX, anchorY, 0};
    cells.push_back({record, std::move(paint)});
    cursorX += width + Gap;
    rowHeight = std::max(rowHeight, height);
    return static_cast<uint32_t>(cells.size() - 1);
}

void SpriteSheet::SetSequence(size_t index, std::vector<AniFrame> frames) {
    // Only ever grows the list; setting an index again replaces its frames.
    if (sequences.size() <= index) sequences.resize(index + 1);
    sequences[index] = std::move(frames);
}

size_t SpriteSheet::AddSequence(std::vector<AniFrame> frames) {
    sequences.push_back(std::move(frames));
    return sequences.size() - 1;
}

std::vector<GeneratedFile> SpriteSheet::Build(const std::string& aniName, PixelUse use) const {
    // Starting at 1 keeps the canvas valid for a sheet without cells.
    int32_t usedWidth = 1, usedHeight = 1;
    for (const auto& c : cells) {
        usedWidth = std::max(usedWidth, c.record.x + c.record.width);
        usedHeight = std::max(usedHeight, c.record.y + c.record.height);
    }
    Canvas canvas(usedWidth, usedHeight);
    cairo_t* cr = canvas.Cr();
    for (const auto& c : cells) {
        // Clips only ever shrink, so without the save and restore the next cell would be clipped
        // to nothing.
        cairo_save(cr);
        cairo_rectangle(cr, c.record.x, c.record.y, c.record.width, c.record.height);
        cairo_clip(cr);
        cairo_translate(cr, c.record.x, c.record.y);
        c.paint(cr);
        cairo_restore(cr);
    }
    AniFile file;
    file.imageName = imageName;
    for (const auto& c : cells)
        file.cells.push_back(c.record);
    file.sequences = sequences;
    return {{aniName, EncodeAni(file)}, {imageName, canvas.Bmp(use)}};
}

} // namespace torivela::content
