// The colour-operand copies behind Darken, Brighten and DrawAddColour: the
// source with a constant colour subtracted or added, with the shortcuts for a
// zero and a white colour.
#pragma once

#include "blit/PixelOps.h"
#include "blit/SpanLoop.h"

namespace torivela {

class Surface;

struct ColourOperandJob {
    const BlitJob& job;
    Surface& dest;
    bool key;
    const BlendMasks& masks;
    const PixelFormat& format;
};

void ColourOperandCopy(const ColourOperandJob& job, uint32_t colour, bool subtract);

} // namespace torivela
