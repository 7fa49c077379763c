// Cell construction, screen rectangles and the pixel hit test.
#include "anim/AnimCell.h"

#include "anim/AniFormat.h"
#include "display/Surface.h"

namespace torivela {

AnimCell::AnimCell(Surface* image, const AniCellRecord& r)
    : AnimCell(image, r.x, r.y, r.width, r.height, r.anchorX, r.anchorY, r.mirrored != 0) {}

AnimCell::AnimCell(Surface* image, int32_t left, int32_t top, int32_t width, int32_t height,
                   int32_t anchorX, int32_t anchorY, bool mirrored)
    : image(image), left(left), top(top),
      right(static_cast<int32_t>(int64_t{left} + width)),
      bottom(static_cast<int32_t>(int64_t{top} + height)), anchorX(anchorX), anchorY(anchorY),
      width(width), height(height), mirrored(mirrored) {}

bool AnimCell::InsideImage() const {
    if (!image || !image->Valid()) return false;
    const int64_t r = int64_t{left} + width, b = int64_t{top} + height;
    return left >= 0 && top >= 0 && width >= 0 && height >= 0 && r <= image->Width() &&
           b <= image->Height();
}

Rect AnimCell::GetRect(int32_t x, int32_t y) const {
    const int32_t top = y - anchorY;
    if (mirrored) return {x + anchorX - width, top, x + anchorX, top + height};
    return {x - anchorX, top, x - anchorX + width, top + height};
}

Rect AnimCell::ScaledDrawRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const {
    const int32_t top = y - ScaleLength(anchorY, scaleY);
    const int32_t bottom = y + ScaleLength(height - anchorY, scaleY);
    if (mirrored)
        return {x + ScaleLength(anchorX, scaleX), top, x - ScaleLength(width - anchorX, scaleX),
                bottom};
    return {x - ScaleLength(anchorX, scaleX), top, x + ScaleLength(width - anchorX, scaleX),
            bottom};
}

Rect AnimCell::GetScaledRect(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) const {
    const int32_t top = y - ScaleLength(anchorY, scaleY);
    const int32_t bottom = y + ScaleLength(height - anchorY, scaleY);
    if (mirrored)
        return {x - ScaleLength(width - anchorX, scaleX), top, x + ScaleLength(anchorX, scaleX),
                bottom};
    return {x - ScaleLength(anchorX, scaleX), top, x + ScaleLength(width - anchorX, scaleX),
            bottom};
}

bool AnimCell::HitTest(int32_t dx, int32_t dy) const {
    if (!image || !image->Valid()) return false;
    const int64_t px = int64_t{left} + anchorX + dx;
    const int64_t py = int64_t{top} + anchorY + dy;
    if (px < 0 || py < 0 || px >= image->Width() || py >= image->Height()) return false;
    image->Lock(0, nullptr);
    const bool hit = image->Row(static_cast<int32_t>(py))[px] != 0;
    image->Unlock(false);
    return hit;
}

} // namespace torivela
