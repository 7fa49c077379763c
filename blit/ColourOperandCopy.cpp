// The colour-operand copies with their zero and white shortcuts.
#include "blit/ColourOperandCopy.h"

#include "display/Surface.h"

namespace torivela {

// Picks the cheapest row loop that yields the source plus or minus a constant colour. A zero
// colour is a plain or keyed copy, and an unkeyed white one is a fill that does not read the
// source. Otherwise key and subtract become template arguments, so the choice is made once per
// draw and not per pixel.
void ColourOperandCopy(const ColourOperandJob& c, uint32_t colour, bool subtract) {
    const BlitJob& job = c.job;
    if (colour == 0) {
        if (c.key) {
            RunRows(job, rules::KeyedCopy{});
        } else {
            RunRows(job, rules::PlainCopy{});
        }
        return;
    }
    if (colour >= c.format.PackRgb(255, 255, 255)) {
        if (!c.key) {
            // Every pixel saturates: a solid fill of the destination rectangle.
            c.dest.FillRect(job.dx, job.dy, job.dx + job.w, job.dy + job.h, subtract ? 0 : 0xFFFF,
                            0, 256);
            return;
        }
        // Zero source pixels must keep the destination, so keyed white cannot become a fill.
        colour = 0xFFFFFFFF;
    }
    if (subtract) {
        if (c.key) {
            RunRows(job, rules::ColourOperand<true, true>(c.masks, colour));
        } else {
            RunRows(job, rules::ColourOperand<false, true>(c.masks, colour));
        }
    } else if (c.key) {
        RunRows(job, rules::ColourOperand<true, false>(c.masks, colour));
    } else {
        RunRows(job, rules::ColourOperand<false, false>(c.masks, colour));
    }
}

} // namespace torivela
