// SpriteSheet: collects drawn cells and sequences of one animation, packs the
// cells into one picture and produces the animation file with its image.
#pragma once

#include "anim/AniFormat.h"
#include "content/audio/AudioAssets.h"
#include "content/pictures/Canvas.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace torivela::content {

using CellPainter = std::function<void(cairo_t* cr)>;

class SpriteSheet {
public:
    // `imageName`: the picture's entry name (at most 31 bytes).
    explicit SpriteSheet(std::string imageName, int32_t sheetWidth = 512);

    // A width x height cell anchored at (anchorX, anchorY); `paint` draws it
    // in cell coordinates (0, 0)-(width, height). Returns the cell index.
    uint32_t AddCell(int32_t width, int32_t height, int32_t anchorX, int32_t anchorY,
                     CellPainter paint);
    // Sets sequence `index` (sequences below it that are not set stay empty).
    void SetSequence(size_t index, std::vector<AniFrame> frames);
    // Appends a sequence; returns its index.
    size_t AddSequence(std::vector<AniFrame> frames);

    // The animation file named `aniName` and its picture.
    std::vector<GeneratedFile> Build(const std::string& aniName, PixelUse use) const;

private:
    struct Placed {
        AniCellRecord record;
        CellPainter paint;
    };
    std::string imageName;
    int32_t sheetWidth;
    int32_t cursorX = 0, cursorY = 0, rowHeight = 0;
    std::vector<Placed> cells;
    std::vector<std::vector<AniFrame>> sequences;
};

} // namespace torivela::content
