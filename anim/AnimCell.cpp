// Cell construction, screen rectangles and the pixel hit test.
#include "anim/AnimCell.h"

#include "anim/AniFormat.h"
#include "display/Surface.h"

#include <utility>

namespace torivela {

// Places a cell around its anchor, for drawing, measuring and hit tests. The anchor is an offset
// from the cell's top left corner, and the screen position given to each method is where the
// anchor lands. Sums are made in 64 bits and narrowed at the end. Any nonzero mirror value in a
// record counts as mirrored.
AnimCell::AnimCell(Surface* image, const AniCellRecord& r)
    : AnimCell(image, r.x, r.y, r.width, r.height, r.anchorX, r.anchorY, r.mirrored != 0) {}

AnimCell::AnimCell(Surface* image, int32_t left, int32_t top, int32_t width, int32_t height,
                   int32_t anchorX, int32_t anchorY, bool mirrored)
    : image(image), left(left), top(top), right(static_cast<int32_t>(int64_t{left} + width)),
      bottom(static_cast<int32_t>(int64_t{top} + height)), anchorX(anchorX), anchorY(anchorY),
      width(width), height(height), mirrored(mirrored) {}

bool AnimCell::InsideImage() const {
    if (!image || !image->Valid()) return false;
    // Summed afresh because the stored right and bottom may have wrapped to negative values, which
    // would pass the comparison.
    const int64_t r = int64_t{left} + width, b = int64_t{top} + height;
    return left >= 0 && top >= 0 && width >= 0 && height >= 0 && r <= image->Width() &&
           b <= image->Height();
}

namespace {

// Screen rectangles are computed without overflow and kept as 32-bit values;
// only absurd anchors or positions wrap.
Rect MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
}

} // namespace

// Mirroring reflects the cell about its anchor. With x 100, anchorX 10 and width 30 it covers 90
// to 120 plain and 80 to 110 mirrored.
Rect AnimCell::GetRect(int32_t x, int32_t y) const {
    const int64_t top = int64_t{y} - anchorY;
    if (mirrored)
        return MakeRect(int64_t{x} + anchorX - width, top, int64_t{x} + anchorX, top + height);
    return MakeRect(int64_t{x} - anchorX, top, int64_t{x} - anchorX + width, top + height);
}

Rect AnimCell::ScaledDrawRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const {
    // Each side of the anchor is scaled and rounded by itself, so the anchor stays exactly on x.
    // The sum can fall short of the scaled width: width 2, anchorX 1 at scale 128 gives 0 + 0, not
    // 1.
    const int64_t before = ScaleLength(anchorX, scaleX);
    const int64_t after = ScaleLength(int64_t{width} - anchorX, scaleX);
    const int64_t top = y - ScaleLength(anchorY, scaleY);
    const int64_t bottom = y + ScaleLength(int64_t{height} - anchorY, scaleY);
    // Mirrored, left lies right of right: the stretch then mirrors.
    if (mirrored) return MakeRect(x + before, top, x - after, bottom);
    return MakeRect(x - before, top, x + after, bottom);
}

Rect AnimCell::GetScaledRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const {
    Rect r = ScaledDrawRect(x, y, scaleX, scaleY);
    if (mirrored) std::swap(r.left, r.right);
    return r;
}

bool AnimCell::HitTest(int32_t dx, int32_t dy) const {
    if (!image || !image->Valid()) return false;
    // Only the image's bounds are tested, not the cell's, so an offset beyond the cell can hit a
    // neighbouring cell's pixel.
    const int64_t px = int64_t{left} + anchorX + dx;
    const int64_t py = int64_t{top} + anchorY + dy;
    if (px < 0 || py < 0 || px >= image->Width() || py >= image->Height()) return false;
    image->Lock(0, nullptr);
    // Pixel value 0 is the transparent one. The row is read only between Lock and Unlock.
    const bool hit = image->Row(static_cast<int32_t>(py))[px] != 0;
    image->Unlock(false);
    return hit;
}

} // namespace torivela
