// AnimCell: a rectangle of an image with an anchor point and a mirror flag, the
// unit that sprites are drawn, measured and hit-tested by.
#pragma once

#include "display/Rect.h"

#include <cstdint>

namespace torivela {

class Surface;
struct AniCellRecord;

class AnimCell {
public:
    // An empty cell: no image, draws nothing, hits nothing.
    AnimCell() = default;
    AnimCell(Surface* image, const AniCellRecord& record);
    AnimCell(Surface* image, int32_t left, int32_t top, int32_t width, int32_t height,
             int32_t anchorX, int32_t anchorY, bool mirrored);
    virtual ~AnimCell() = default;

    // Draws the cell with its anchor at (x, y); mirrored cells draw reversed left to right.
    void Draw(Surface& dest, int32_t x, int32_t y, int32_t blendMode, int32_t blendParam) const;
    // The same stretched by 8.8 fixed-point scale factors.
    void DrawScaled(Surface& dest, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY,
                    int32_t blendMode, int32_t blendParam) const;

    // The screen rectangle Draw at (x, y) covers.
    Rect GetRect(int32_t x, int32_t y) const;
    // The destination rectangle DrawScaled stretches into; for a mirrored cell
    // left lies right of right, which makes the stretch mirror.
    Rect ScaledDrawRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const;
    // The rectangle DrawScaled covers, always with left <= right.
    Rect GetScaledRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const;
    // True when the image pixel at the anchor plus (dx, dy) is not transparent.
    // The mirror flag is not applied; a pixel outside the image is a miss.
    bool HitTest(int32_t dx, int32_t dy) const;

    // Whether the source rectangle lies inside the image, so it can be drawn.
    bool InsideImage() const;

    Surface* Image() const { return image; }
    Rect SourceRect() const { return {left, top, right, bottom}; }
    int32_t AnchorX() const { return anchorX; }
    int32_t AnchorY() const { return anchorY; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    bool Mirrored() const { return mirrored; }

private:
    Surface* image = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool mirrored = false;
};

// A length times an 8.8 scale factor, rounded toward minus infinity.
inline int64_t ScaleLength(int64_t length, int32_t scale) {
    return (length * scale) >> 8;
}

} // namespace torivela
