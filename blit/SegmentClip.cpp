// Segment clipping with outcodes and truncating intersections, in 128-bit
// arithmetic so that far-off end points cannot overflow.
#include "blit/SegmentClip.h"

#include <algorithm>
#include <utility>

namespace torivela {

namespace {

// Products of two 33-bit differences need more than 64 bits.
using Wide = __int128;

// Rounds towards zero for either sign: -7 / 2 gives -3. ClipSegment passes non-zero divisors,
// since level and upright segments have returned by then.
Wide DivTruncating(Wide a, Wide b) {
    return a / (b == 0 ? 1 : b);
}

// One bit per side the point lies beyond, with right and bottom exclusive; 0 means inside.
int Outcode(const Rect& b, int32_t x, int32_t y) {
    return (x < b.left ? 1 : 0) | (x >= b.right ? 2 : 0) | (y < b.top ? 4 : 0) |
           (y >= b.bottom ? 8 : 0);
}

} // namespace

std::optional<Segment> ClipSegment(const Rect& b, Segment s) {
    // Whole points are swapped, so the slope is kept.
    if (s.x1 > s.x2) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
    }
    if (s.y1 == s.y2 && s.x1 != s.x2) {
        if (s.y1 < b.top || s.y1 >= b.bottom || s.x1 >= b.right || s.x2 < b.left) {
            return std::nullopt;
        }
        s.x1 = std::max(s.x1, b.left);
        s.x2 = std::min(s.x2, b.right);
        return s;
    }
    if (s.x1 == s.x2) {
        if (s.x1 < b.left || s.x1 >= b.right) return std::nullopt;
        if (s.y1 == s.y2) {
            if (s.y1 < b.top || s.y1 >= b.bottom) return std::nullopt;
            return s;
        }
        // References to whichever end is upper and lower let the cut keep the segment's y
        // direction. The lower end may land on b.bottom itself.
        int32_t& low = s.y1 < s.y2 ? s.y1 : s.y2;
        int32_t& high = s.y1 < s.y2 ? s.y2 : s.y1;
        if (low >= b.bottom || high < b.top) return std::nullopt;
        low = std::max(low, b.top);
        high = std::min(high, b.bottom);
        return s;
    }

    const Wide x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    int code[2] = {Outcode(b, s.x1, s.y1), Outcode(b, s.x2, s.y2)};
    if (code[0] == 0 && code[1] == 0) return s;
    // A shared bit puts both ends beyond the same side.
    if (code[0] & code[1]) return std::nullopt;
    // All four crossings come from copies of the uncut ends, so moving one end does not bend the
    // line for the other. In bounds 0..10, (-5,0)-(5,10) has yl = 5 and xb = 4 and becomes
    // (0,5)-(4,9).
    const Wide yl = y1 + DivTruncating((b.left - x1) * (y2 - y1), x2 - x1);
    const Wide yr = y1 + DivTruncating((b.right - 1 - x1) * (y2 - y1), x2 - x1);
    const Wide xt = x1 + DivTruncating((b.top - y1) * (x2 - x1), y2 - y1);
    const Wide xb = x1 + DivTruncating((b.bottom - 1 - y1) * (x2 - x1), y2 - y1);
    int32_t* ends[2][2] = {{&s.x1, &s.y1}, {&s.x2, &s.y2}};
    for (int e = 0; e < 2; ++e) {
        if (code[e] == 0) continue;
        bool moved = false;
        auto moveTo = [&](Wide x, Wide y) {
            *ends[e][0] = static_cast<int32_t>(x);
            *ends[e][1] = static_cast<int32_t>(y);
            moved = true;
        };
        if ((code[e] & 1) && yl >= b.top && yl < b.bottom) moveTo(b.left, yl);
        if ((code[e] & 2) && yr >= b.top && yr < b.bottom) moveTo(b.right - 1, yr);
        if ((code[e] & 4) && xt >= b.left && xt < b.right) moveTo(xt, b.top);
        if ((code[e] & 8) && xb >= b.left && xb < b.right) moveTo(xb, b.bottom - 1);
        // An outside end that meets none of its borders within the bounds means the line passes by
        // a corner.
        if (!moved) return std::nullopt;
    }
    return s;
}

} // namespace torivela
