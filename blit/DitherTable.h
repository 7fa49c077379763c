// The 4 x 4 ordered-dither patterns of stretched Checker, by level 0 to 16;
// level k sets k of the 16 bits. Indexed [level][y & 3][x & 3].
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

using DitherPattern = std::array<std::array<uint8_t, 4>, 4>;

constexpr int32_t DitherLevels = 17;

const DitherPattern& DitherPatternFor(int32_t level);

} // namespace torivela
