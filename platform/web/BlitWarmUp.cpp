// See BlitWarmUp.h.
#include "platform/web/BlitWarmUp.h"

#include "blit/BlendMode.h"
#include "display/Rect.h"
#include "display/Surface.h"

#include <cstdint>
#include <initializer_list>

namespace torivela::web {

void WarmUpBlitRoutines() {
    // A source narrower than the destination (row by row, with a tail) and
    // one as wide (whole rows as one block), keyed and not.
    Surface narrow(21, 6), wide(40, 6), dest(40, 12);
    narrow.Clear(0x7BEF);
    wide.Clear(0x39E7);
    narrow.SetPixel(3, 2, 0); // a keyed pixel
    wide.SetPixel(5, 1, 0);
    const Rect narrowRect{0, 0, 21, 6};
    for (const bool keyed : {false, true}) {
        narrow.SetColourKeyFlag(keyed);
        wide.SetColourKeyFlag(keyed);
        for (int32_t mode = 0; mode < BlendMode::Count; ++mode) {
            if (mode == 12) continue; // no such mode
            // Weights of each class: whole, even (the 50 % mix), between, and
            // the small ones that need whole weights.
            for (const int32_t alpha : {FullAlpha, 255, 128, 100, 4}) {
                narrow.Draw(dest, 3, 2, mode, alpha);
                narrow.DrawToMirrored(dest, 5, 1, &narrowRect, mode, alpha);
                wide.Draw(dest, 0, 3, mode, alpha);
                // Stretched: the same width, twice the width, and through a table.
                narrow.DrawStretched(dest, {0, 0, 21, 12}, narrowRect, mode, alpha);
                narrow.DrawStretched(dest, {0, 0, 40, 12}, narrowRect, mode, alpha);
                narrow.DrawStretched(dest, {1, 1, 33, 9}, narrowRect, mode, alpha);
                narrow.DrawStretched(dest, {30, 0, 2, 11}, narrowRect, mode, alpha);
                dest.FillRect(2, 2, 31, 7, 0x1234, mode, alpha);
                dest.FillRect(0, 0, 40, 4, 0x1234, mode, alpha);
                dest.RectOutline(1, 1, 30, 9, 0x4321, mode, alpha);
                dest.Line(0, 0, 39, 11, 0x5555, mode, alpha);
                dest.Line(39, 0, 0, 3, 0x5555, mode, alpha);
                dest.Gradient(0, 0, 39, 11, 0, 0, 0, 255, 255, 255, mode, alpha);
            }
        }
        narrow.DrawAddColour(0x0841, dest, 4, 4, &narrowRect, BlendMode::Copy, FullAlpha);
    }
    dest.Clear(0);
}

} // namespace torivela::web
