// The characters that may not start or end a line.
#include "text/LineBreak.h"

#include <algorithm>
#include <array>

namespace torivela {

namespace {

// Second bytes after the lead byte 0x81.
constexpr std::array<uint8_t, 23> NoStart = {0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x5D,
                                             0x66, 0x68, 0x6A, 0x6C, 0x6E, 0x70, 0x72, 0x74,
                                             0x76, 0x78, 0x7A, 0x41, 0x42, 0x43, 0x44};
constexpr std::array<uint8_t, 11> NoEnd = {0x65, 0x67, 0x69, 0x6B, 0x6D, 0x6F,
                                           0x71, 0x73, 0x75, 0x77, 0x79};

} // namespace

LineBreakClass ClassOf(uint8_t first, uint8_t second) {
    if (first != 0x81) return BreakAnywhere;
    if (std::find(NoStart.begin(), NoStart.end(), second) != NoStart.end()) return NoLineStart;
    if (std::find(NoEnd.begin(), NoEnd.end(), second) != NoEnd.end()) return NoLineEnd;
    return BreakAnywhere;
}

bool LineBreaksAfter(int64_t used, int32_t advance, int64_t wrapWidth, int32_t current,
                     int32_t next, int32_t second, int32_t third) {
    // Room left after this cell, in cells; wide sums cannot overflow.
    const auto roomFor = [&](int64_t cells) { return used + cells * advance < wrapWidth; };
    if (!roomFor(1)) return true;
    if (!roomFor(2) && current != NoLineEnd && next != NoLineStart) return true;
    return !roomFor(3) && next == BreakAnywhere && second == NoLineStart && third == NoLineStart;
}

} // namespace torivela
