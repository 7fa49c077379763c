// Clipping of a line segment to a surface's bounds, keeping the segment's own
// stepping: horizontal and vertical segments are cut to the bounds, others
// have their outside ends moved onto the border.
#pragma once

#include "display/Rect.h"

#include <cstdint>
#include <optional>

namespace torivela {

struct Segment {
    int32_t x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

// The visible part of the segment, with x1 <= x2 on entry to the cut, or
// nothing. The result of a horizontal cut may end at bounds.right.
std::optional<Segment> ClipSegment(const Rect& bounds, Segment s);

} // namespace torivela
