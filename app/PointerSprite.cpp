// A 12 x 18 arrow: white, outlined in black, tip at the top left.
#include "app/PointerSprite.h"

#include "display/Surface.h"

#include <algorithm>

namespace torivela {

namespace {

// '#' outline, '.' fill, ' ' untouched.
constexpr std::array<const char*, PointerBackdrop::Height> Arrow = {
    "#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.........#", "#......#####",
    "#...#..#", "#..##..#", "#.#  #..#", "##   #..#",  "      #..#",  "       ##"};

} // namespace

// The scale is forced into 1 to 3 first, because the backdrop's array has room for no larger
// arrow. When the surface cannot be locked, the returned backdrop still has its empty rectangle,
// so Restore does nothing with it.
PointerBackdrop DrawPointerSprite(Surface& surface, int32_t x, int32_t y, int32_t scale) {
    scale = std::clamp(scale, 1, PointerBackdrop::MaxScale);
    PointerBackdrop under;
    uint16_t* pixels = surface.Lock(0);
    if (!pixels) return under;
    const auto at = [&](int32_t px, int32_t py) -> uint16_t& {
        return pixels[static_cast<size_t>(py) * static_cast<size_t>(surface.Pitch()) +
                      static_cast<size_t>(px)];
    };
    under.tipX = x;
    under.tipY = y;
    // Both edges are clamped, so an arrow partly or wholly outside gives a smaller or empty
    // rectangle. With x = 630, scale 2 and a surface 640 wide, left is 630 and right is 640
    // instead of 654.
    under.left = std::clamp(x, 0, surface.Width());
    under.right = std::clamp(x + PointerBackdrop::Width * scale, 0, surface.Width());
    under.top = std::clamp(y, 0, surface.Height());
    under.bottom = std::clamp(y + PointerBackdrop::Height * scale, 0, surface.Height());
    // The copy has to come before the drawing, or the arrow itself would be kept. Indexes count
    // from the unclipped tip with a fixed stride of 36 at any scale, and Restore must use the same
    // formula.
    for (int32_t py = under.top; py < under.bottom; ++py)
        for (int32_t px = under.left; px < under.right; ++px)
            under.pixels[static_cast<size_t>((py - y) * PointerBackdrop::Stride + (px - x))] =
                at(px, py);

    const uint16_t white = surface.PackRgb(255, 255, 255);
    const uint16_t black = surface.PackRgb(0, 0, 0);
    for (int32_t row = 0; row < static_cast<int32_t>(Arrow.size()); ++row) {
        for (int32_t col = 0; Arrow[static_cast<size_t>(row)][col] != '\0'; ++col) {
            const char c = Arrow[static_cast<size_t>(row)][col];
            if (c == ' ') continue;
            for (int32_t dy = 0; dy < scale; ++dy) {
                const int32_t py = y + row * scale + dy;
                // A tip near an edge leaves part of the arrow outside, and those pixels are
                // skipped one by one so that no write leaves the surface.
                if (py < 0 || py >= surface.Height()) continue;
                for (int32_t dx = 0; dx < scale; ++dx) {
                    const int32_t px = x + col * scale + dx;
                    if (px < 0 || px >= surface.Width()) continue;
                    at(px, py) = c == '#' ? black : white;
                }
            }
        }
    }
    surface.Unlock(false);
    return under;
}

void PointerBackdrop::Restore(Surface& surface) const {
    // An empty rectangle means that the lock failed or the arrow lay wholly outside, so there is
    // nothing to put back.
    if (left >= right || top >= bottom) return;
    uint16_t* out = surface.Lock(0);
    if (!out) return;
    // The surface may have changed size since; only what still fits goes back.
    for (int32_t py = top; py < std::min(bottom, surface.Height()); ++py)
        for (int32_t px = left; px < std::min(right, surface.Width()); ++px)
            out[static_cast<size_t>(py) * static_cast<size_t>(surface.Pitch()) +
                static_cast<size_t>(px)] =
                pixels[static_cast<size_t>((py - tipY) * Stride + (px - tipX))];
    surface.Unlock(false);
}

} // namespace torivela
