// Lines: clipping, the horizontal and vertical pieces (which stop short of the
// last column and row), and the stepping of sloped lines.
#include "blit/SegmentClip.h"
#include "blit/ShapeRules.h"
#include "display/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace torivela {

namespace {

// Draws a line by clipping it to the full rectangle, choosing one pixel rule for the mode, and
// handing both to a horizontal, vertical or sloped loop. The two straight loops clip again, to the
// inner rectangle, and treat their far end as exclusive. The sloped loop relies on ClipSegment
// having put the left end first. Pixels are touched only between Lock and Unlock, and a line that
// is wholly outside returns before Lock.
template <class Rule>
void HorizontalPiece(Surface& s, int32_t xa, int32_t xb, int32_t y, uint32_t colour,
                     const Rule& rule) {
    const Rect& inner = s.InnerRect();
    xa = std::max(xa, inner.left);
    xb = std::min(xb, inner.right);
    if (xa > xb) std::swap(xa, xb);
    uint16_t* row = s.Row(y);
    for (int32_t x = xa; x < xb; ++x)
        row[x] = rule(row[x], colour);
}

template <class Rule>
void VerticalPiece(Surface& s, int32_t x, int32_t ya, int32_t yb, uint32_t colour,
                   const Rule& rule) {
    const Rect& inner = s.InnerRect();
    if (x < inner.left || x >= inner.right || yb < inner.top || ya > inner.bottom) return;
    ya = std::max(ya, inner.top);
    yb = std::min(yb, inner.bottom);
    if (ya > yb) std::swap(ya, yb);
    for (int32_t y = ya; y < yb; ++y)
        s.Row(y)[x] = rule(s.Row(y)[x], colour);
}

// Takes one step along the longer axis per pixel and moves on the other axis once the error e
// reaches half the longer length, rounded up. From (0,0) to (2,4) the threshold is 2 and the
// pixels are (0,0), (1,1), (1,2) and (2,3); the end point is left out. Only y needs a sign, as x
// runs left to right.
template <class Rule> void SteppedLine(Surface& s, Segment g, uint32_t colour, const Rule& rule) {
    const int32_t sy = g.y2 >= g.y1 ? 1 : -1;
    const int32_t dx = g.x2 - g.x1, dy = std::abs(g.y2 - g.y1);
    const Rect& bounds = s.FullRect();
    int32_t x = g.x1, y = g.y1, e = 0;
    auto plot = [&] {
        // Both ends lie inside after clipping, and so does every step between.
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
            s.Row(y)[x] = rule(s.Row(y)[x], colour);
        }
    };
    if (dx <= dy) {
        for (int32_t n = 0; n < dy; ++n) {
            e += dx;
            plot();
            y += sy;
            if (e >= (dy + 1) / 2) ++x, e -= dy;
        }
    } else {
        for (int32_t n = 0; n < dx; ++n) {
            e += dy;
            plot();
            ++x;
            if (e >= (dx + 1) / 2) y += sy, e -= dx;
        }
    }
}

} // namespace

void Surface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t mode,
                   int32_t alpha) {
    auto clipped = ClipSegment(fullRect, {x1, y1, x2, y2});
    if (!clipped) return;
    const Segment g = *clipped;
    colour &= 0xFFFF;
    // The Add and Subtract shape rules ignore their weight, so alpha has to go into the colour
    // beforehand; Alpha mode weights inside its rule. Alpha 128 is a weight of 16/32.
    if (mode == BlendMode::Add || mode == BlendMode::Subtract) {
        colour = WeightedColour(colour, alpha);
    }
    Lock(0);
    WithShapeRule(mode, alpha, [&](auto rule) {
        if ((g.x1 == g.x2 && g.y1 == g.y2) || g.y1 == g.y2) {
            HorizontalPiece(*this, std::min(g.x1, g.x2), std::max(g.x1, g.x2), g.y1, colour, rule);
        } else if (g.x1 == g.x2) {
            VerticalPiece(*this, g.x1, std::min(g.y1, g.y2), std::max(g.y1, g.y2), colour, rule);
        } else {
            SteppedLine(*this, g, colour, rule);
        }
    });
    Unlock(false);
}

} // namespace torivela
