// A plain per-pixel form of every blend rule of same-size and stretched draws,
// written straight from the rules: no vectors, no stepping tables, no span
// loops. The fast routines are tested against it.
#pragma once

#include "blit/BlitClip.h"
#include "display/Surface.h"

#include <cstdint>

namespace torivela {

// The routine of `mode` (after the full-strength rule) over a clipped region.
void ReferenceBlit(const Surface& source, Surface& dest, const BlitRegion& region, int32_t mode,
                   int32_t alpha, bool key, bool mirror);

// The colour-operand add copy of DrawAddColour over a clipped region.
void ReferenceAddColour(const Surface& source, Surface& dest, const BlitRegion& region,
                        uint32_t colour, bool key);

// A stretched draw of `mode` (after the full-strength rule) over clipped
// rectangles, sampling source column sx + floor(i * sw / dw) (mirrored:
// sx + sw - 1 - floor(i * sw / dw)) and row sy + floor(j * sh / dh).
void ReferenceStretch(const Surface& source, Surface& dest, const StretchRegion& region,
                      bool mirror, int32_t mode, int32_t alpha, bool key);

} // namespace torivela
