// Colour ramps of dialogue text: 4 height groups (16, 18, 20, 24 pixels) of 7
// ramps, each row 32 pixels of which the first `height` are filled.
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

inline constexpr int GradientRows = 28;
inline constexpr int GradientWidth = 32;

using GradientTable = std::array<std::array<uint16_t, GradientWidth>, GradientRows>;

// Builds the table in the current pixel layout.
GradientTable BuildGradientTable();

// The table built at start-up.
extern GradientTable gradientTable;

} // namespace torivela
