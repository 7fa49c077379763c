// The ordered-dither patterns, written as the rows of bits they are.
#include "blit/DitherTable.h"

#include <algorithm>

namespace torivela {

namespace {

// Spells the 4 x 4 patterns as text, which Build turns into bytes of 0 or 1 for DitherPatternFor
// to hand out. Each level keeps the cells of the level below and adds one, so a pixel drawn at one
// level is still drawn at every higher one.
constexpr const char* Rows[DitherLevels][4] = {
    {"0000", "0000", "0000", "0000"}, {"0000", "0000", "0001", "0000"},
    {"0100", "0000", "0001", "0000"}, {"0100", "0000", "0101", "0000"},
    {"0101", "0000", "0101", "0000"}, {"0101", "0000", "0101", "1000"},
    {"0101", "0010", "0101", "1000"}, {"0101", "0010", "0101", "1010"},
    {"0101", "1010", "0101", "1010"}, {"0101", "1010", "0101", "1110"},
    {"0101", "1011", "0101", "1110"}, {"0101", "1111", "0101", "1110"},
    {"0101", "1111", "0101", "1111"}, {"0101", "1111", "0111", "1111"},
    {"1101", "1111", "0111", "1111"}, {"1111", "1111", "0111", "1111"},
    {"1111", "1111", "1111", "1111"},
};

std::array<DitherPattern, DitherLevels> Build() {
    std::array<DitherPattern, DitherLevels> table{};
    for (int level = 0; level < DitherLevels; ++level) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                table[level][y][x] = Rows[level][y][x] == '1';
        }
    }
    return table;
}

} // namespace

const DitherPattern& DitherPatternFor(int32_t level) {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays good. Stretched Checker passes alpha >> 4: alpha 128 gives level 8, half the cells.
    static const std::array<DitherPattern, DitherLevels> table = Build();
    // Levels outside the table (alpha outside 0..271) take the nearest one.
    return table[static_cast<size_t>(std::clamp(level, 0, DitherLevels - 1))];
}

} // namespace torivela
