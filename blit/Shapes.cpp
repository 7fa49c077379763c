// Filled rectangles and rectangle outlines.
#include "blit/ShapeRules.h"
#include "blit/SpanLoop.h"
#include "display/Surface.h"

#include <algorithm>

namespace torivela {

namespace {

// Alpha and half fills are the picture blends of a source of one colour, so
// they run through the same vector spans.
template <class Rule>
void BlendColourRows(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                     const Rule& rule) {
    // Leaving here keeps a negative width from becoming a huge size_t in the scratch request.
    if (x2 <= x1) return;
    // One row of the colour is enough, as every destination row blends against the same source.
    uint16_t* source = ScratchRow(static_cast<size_t>(x2 - x1)).data();
    std::fill_n(source, x2 - x1, static_cast<uint16_t>(colour));
    for (int32_t y = y1; y < y2; ++y)
        BlendSpan(s.Row(y) + x1, source, x2 - x1, rule);
}

// Every other shape mode, pixel by pixel (solid fills row by row, or in one
// run when the rows are whole and follow each other).
void FillRows(Surface& s, int32_t mode, int32_t alpha, int32_t x1, int32_t y1, int32_t x2,
              int32_t y2, uint32_t colour) {
    const int32_t w = x2 - x1;
    // RowsAreOneRun and the size_t product below both rely on at least one row and one column.
    if (w <= 0 || y2 <= y1) return;
    WithShapeRule(mode, alpha, [&](auto rule) {
        if constexpr (decltype(rule)::IsSolid) {
            // Full width alone is not enough: a gap between rows would be overwritten by a single
            // run. With adjoining rows, a 640-pixel-wide surface filled from row 10 to 20 takes
            // one call for 6400 pixels.
            if (w == s.Width() && RowsAreOneRun(s.Rows(), y1, y2 - y1, w)) {
                FillPixels(s.Row(y1), static_cast<size_t>(w) * (y2 - y1),
                           static_cast<uint16_t>(colour));
                // This leaves only the lambda; FillRect still reaches its Unlock.
                return;
            }
        }
        for (int32_t y = y1; y < y2; ++y) {
            uint16_t* row = s.Row(y) + x1;
            if constexpr (decltype(rule)::IsSolid) {
                FillPixels(row, static_cast<size_t>(w), static_cast<uint16_t>(colour));
            } else {
                for (int32_t i = 0; i < w; ++i)
                    row[i] = rule(row[i], colour);
            }
        }
    });
}

} // namespace

// Clips to fullRect, with x2 and y2 exclusive, then picks the loop by mode: alpha and half go
// through the vector spans where they can, the rest through FillRows.
void Surface::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                       int32_t mode, int32_t alpha) {
    // A rectangle that only touches an edge passes this test and is left with no width or height
    // by the clipping. Returning before Lock keeps the lock calls paired.
    if (x1 > fullRect.right || y1 > fullRect.bottom || x2 < fullRect.left || y2 < fullRect.top) {
        return;
    }
    x1 = std::max(x1, fullRect.left);
    y1 = std::max(y1, fullRect.top);
    x2 = std::min(x2, fullRect.right);
    y2 = std::min(y2, fullRect.bottom);
    colour &= 0xFFFF;
    // The add rule takes no alpha, so the colour is weakened beforehand: alpha 128 gives weight
    // 16, half of each channel. Subtract uses the colour at full strength.
    if (mode == BlendMode::Add) colour = WeightedColour(colour, alpha);
    Lock(0);
    const BlendMasks masks = BlendMasks::Current();
    if (mode == BlendMode::Alpha && !rules::AlphaNeedsWholeWeights(alpha)) {
        const rules::AlphaFill rule(masks, alpha, colour);
        // The rule already holds the colour, so the destination is passed as its own source and no
        // scratch row is filled. The height is tested first because RowsAreOneRun reads the row
        // after the first.
        if (x2 - x1 == width && y2 > y1 && RowsAreOneRun(Rows(), y1, y2 - y1, width)) {
            BlendSpan(Row(y1), Row(y1), width * (y2 - y1), rule); // whole rows: one block
        } else {
            for (int32_t y = y1; y < y2; ++y)
                BlendSpan(Row(y) + x1, Row(y) + x1, x2 - x1, rule);
        }
    } else if (mode == BlendMode::Half) {
        BlendColourRows(*this, x1, y1, x2, y2, colour, rules::Half<false>(masks));
    } else {
        // Also takes alpha values that need whole weights, which ShapeRule applies as alpha >> 3.
        // An unknown mode changes no pixels.
        FillRows(*this, mode, alpha, x1, y1, x2, y2, colour);
    }
    Unlock(false);
}

void Surface::FillRect(const Rect& rect, uint32_t colour, int32_t mode, int32_t alpha) {
    FillRect(rect.left, rect.top, rect.right, rect.bottom, colour, mode, alpha);
}

void Surface::RectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                          int32_t mode, int32_t alpha) {
    // From here on the right and bottom edges are inclusive: x1 = 10 and x2 = 20 draw columns 10
    // and 19.
    int32_t ex = x2 - 1, ey = y2 - 1;
    if (x1 > innerRect.right || y1 > innerRect.bottom || ex < innerRect.left ||
        ey < innerRect.top) {
        return;
    }
    // A side that falls outside the surface is moved to the border only to limit the other sides,
    // and its flag stops it from being drawn there as a false edge. With fullRect.left at 0, x1 =
    // -5 becomes 0 and no left line appears.
    bool left = true, top = true, right = true, bottom = true;
    if (x1 < fullRect.left) x1 = fullRect.left, left = false;
    if (y1 < fullRect.top) y1 = fullRect.top, top = false;
    if (ex > innerRect.right) ex = innerRect.right, right = false;
    if (ey > innerRect.bottom) ey = innerRect.bottom, bottom = false;
    colour &= 0xFFFF;
    if (mode == BlendMode::Add) colour = WeightedColour(colour, alpha);
    Lock(0);
    WithShapeRule(mode, alpha, [&](auto rule) {
        // Covers both corners, since ex is the last column itself.
        auto across = [&](int32_t y) {
            for (int32_t x = x1; x <= ex; ++x)
                rows[y][x] = rule(rows[y][x], colour);
        };
        auto down = [&](int32_t x) {
            for (int32_t y = y1; y < ey; ++y)
                rows[y][x] = rule(rows[y][x], colour);
        };
        if (top) across(y1);
        if (bottom) across(ey);
        if (left) down(x1);
        if (right) down(ex);
    });
    Unlock(false);
}

void Surface::RectOutline(const Rect& rect, uint32_t colour, int32_t mode, int32_t alpha) {
    RectOutline(rect.left, rect.top, rect.right, rect.bottom, colour, mode, alpha);
}

} // namespace torivela
