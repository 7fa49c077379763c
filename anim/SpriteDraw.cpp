// Sprite drawing: cells placed by their anchor (plain, mirrored or stretched)
// through the blit dispatch, and animation frames drawn by sequence and tick.
#include "anim/AnimCell.h"
#include "anim/Animation.h"
#include "display/Surface.h"

namespace torivela {

// Turns cells and animation frames into blits on the destination surface. The frame methods look
// up the cell with CellAt and pass it the position and blend values unchanged; the cell works out
// its place from its anchor and calls its image.
void AnimCell::Draw(Surface& dest, int32_t x, int32_t y, int32_t blendMode,
                    int32_t blendParam) const {
    if (!image) return;
    const Rect source = SourceRect();
    // Only the top left corner is used, as the size comes from the source rectangle. GetRect has
    // already moved that corner for a mirrored cell.
    const Rect place = GetRect(x, y);
    if (mirrored)
        image->DrawToMirrored(dest, place.left, place.top, &source, blendMode, blendParam);
    else
        image->DrawTo(dest, place.left, place.top, &source, blendMode, blendParam);
}

void AnimCell::DrawScaled(Surface& dest, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY,
                          int32_t blendMode, int32_t blendParam) const {
    if (!image) return;
    // No mirror flag is passed: ScaledDrawRect gives a mirrored cell a left edge greater than its
    // right.
    image->DrawStretched(dest, ScaledDrawRect(x, y, scaleX, scaleY), SourceRect(), blendMode,
                         blendParam);
}

void Animation::DrawFrame(Surface& dest, int32_t x, int32_t y, int32_t sequence, int32_t tick,
                          int32_t blendMode, int32_t blendParam) const {
    if (const AnimCell* cell = CellAt(sequence, tick))
        cell->Draw(dest, x, y, blendMode, blendParam);
}

void Animation::DrawFrameScaled(Surface& dest, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY,
                                int32_t sequence, int32_t tick, int32_t blendMode,
                                int32_t blendParam) const {
    // The scale applies around the anchor, so (x, y) stays the same point of the sprite at every
    // size.
    if (const AnimCell* cell = CellAt(sequence, tick))
        cell->DrawScaled(dest, x, y, scaleX, scaleY, blendMode, blendParam);
}

} // namespace torivela
