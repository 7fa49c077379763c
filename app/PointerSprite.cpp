// A 12 x 18 arrow: white, outlined in black, tip at the top left.
#include "app/PointerSprite.h"

#include "display/Surface.h"

#include <array>

namespace torivela {

namespace {

// '#' outline, '.' fill, ' ' untouched.
constexpr std::array<const char*, 18> Arrow = {
    "#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.........#", "#......#####",
    "#...#..#", "#..##..#", "#.#  #..#", "##   #..#",  "      #..#",  "       ##"};

} // namespace

void DrawPointerSprite(Surface& surface, int32_t x, int32_t y, int32_t scale) {
    scale = scale < 1 ? 1 : (scale > 3 ? 3 : scale);
    uint16_t* pixels = surface.Lock(0);
    if (!pixels) return;
    const uint16_t white = surface.PackRgb(255, 255, 255);
    const uint16_t black = surface.PackRgb(0, 0, 0);
    for (int32_t row = 0; row < static_cast<int32_t>(Arrow.size()); ++row) {
        for (int32_t col = 0; Arrow[static_cast<size_t>(row)][col] != '\0'; ++col) {
            const char c = Arrow[static_cast<size_t>(row)][col];
            if (c == ' ') continue;
            for (int32_t dy = 0; dy < scale; ++dy) {
                const int32_t py = y + row * scale + dy;
                if (py < 0 || py >= surface.Height()) continue;
                for (int32_t dx = 0; dx < scale; ++dx) {
                    const int32_t px = x + col * scale + dx;
                    if (px < 0 || px >= surface.Width()) continue;
                    pixels[static_cast<size_t>(py) * static_cast<size_t>(surface.Pitch()) +
                           static_cast<size_t>(px)] = c == '#' ? black : white;
                }
            }
        }
    }
    surface.Unlock(false);
}

} // namespace torivela
