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

} // namespace torivela
