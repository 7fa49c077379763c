// Rectangle of signed pixel coordinates; right and bottom lie one past the last pixel.
#pragma once

#include <cstdint>

namespace torivela {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

} // namespace torivela
