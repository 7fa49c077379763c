// Clipping of same-size and stretched draws against the destination (and,
// for safety, the source) bounds.
#pragma once

#include "display/Rect.h"

#include <cstdint>
#include <optional>

namespace torivela {

// What remains of a same-size draw: destination and source positions and size.
struct BlitRegion {
    int32_t dx, dy, sx, sy, w, h;
    bool operator==(const BlitRegion&) const = default;
};

// Places sourceRect with its top-left corner at (x, y) (mirrored: its rightmost
// column at x) and clips it to destBounds. A source rectangle reaching outside
// sourceBounds is first cut to it, keeping every remaining pixel where it was.
std::optional<BlitRegion> ClipBlit(const Rect& destBounds, const Rect& sourceBounds, int32_t x,
                                   int32_t y, const Rect& sourceRect, bool mirrored);

// What remains of a stretched draw: destination and source rectangles as
// position and size.
struct StretchRegion {
    int32_t dx, dy, dw, dh;
    int32_t sx, sy, sw, sh;
    bool operator==(const StretchRegion&) const = default;
};

// destRect is normalised (left <= right). The source is cut to sourceBounds and
// the destination to destBounds, each losing the proportional amount of the
// starting sizes on the side that shows the cut part: the same side unmirrored,
// the opposite side when `mirrored` (the source's left shows at the right).
std::optional<StretchRegion> ClipStretch(const Rect& destBounds, const Rect& sourceBounds,
                                         const Rect& destRect, const Rect& sourceRect,
                                         bool mirrored);

} // namespace torivela
