// The blend modes that every picture draw takes, by number.
#pragma once

#include <cstdint>

namespace torivela {

struct BlendMode {
    static constexpr int32_t Copy = 0;
    static constexpr int32_t Silhouette = 1;
    static constexpr int32_t Darken = 2;
    static constexpr int32_t Brighten = 3;
    static constexpr int32_t Alpha = 4;
    static constexpr int32_t AlphaChanged = 5;
    static constexpr int32_t Checker = 6;
    static constexpr int32_t Half = 7;
    static constexpr int32_t CheckerSilhouette = 8;
    static constexpr int32_t Tint = 9;
    static constexpr int32_t Add = 10;
    static constexpr int32_t Subtract = 11;
    static constexpr int32_t Grey = 13;
    static constexpr int32_t Count = 14;
};

// Full strength of the weighted modes.
constexpr int32_t FullAlpha = 256;

// Modes 2, 4 and 6 at full strength are plain copies.
inline int32_t EffectiveMode(int32_t mode, int32_t alpha) {
    if (alpha == FullAlpha &&
        (mode == BlendMode::Darken || mode == BlendMode::Alpha || mode == BlendMode::Checker)) {
        return BlendMode::Copy;
    }
    return mode;
}

} // namespace torivela
