// Japanese line-breaking classes of two-byte Shift-JIS characters.
#pragma once

#include <cstdint>

namespace torivela {

enum LineBreakClass : int32_t {
    BreakAnywhere = 0,
    NoLineStart = 1, // closing marks and punctuation: must not start a line
    NoLineEnd = 2,   // opening marks: must not end a line
};

// The class of the character whose two bytes are `first` and `second`.
LineBreakClass ClassOf(uint8_t first, uint8_t second);

// Whether dialogue text starts a new line after a cell: `used` pixels of the
// line taken with the cell, `advance` pixels a cell, lines `wrapWidth` wide;
// `current` is the cell's class, `next`, `second` and `third` those of the
// cells after it. The last place of a line is kept for a closing mark or for
// the character after an opening mark, and two closing marks never start a
// line alone.
bool LineBreaksAfter(int64_t used, int32_t advance, int64_t wrapWidth, int32_t current,
                     int32_t next, int32_t second, int32_t third);

} // namespace torivela
