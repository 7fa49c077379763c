// The program's icon for desktop menus: the title picture's floating island
// under its night sky, with the logo's initial, drawn at each size of the
// hicolor icon theme.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace torivela::content {

inline constexpr std::array<int32_t, 7> IconSizes = {16, 24, 32, 48, 64, 128, 256};

// A PNG file of a `size` x `size` icon.
std::vector<uint8_t> IconPng(int32_t size);

} // namespace torivela::content
