// Small helpers for pixel tests: surfaces from pixel lists, random surfaces
// rich in the values blends care about, and surface comparison.
#pragma once

#include "display/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace torivela::test {

// A width x (pixels / width) surface holding these pixels row by row.
inline void Fill(Surface& s, const std::vector<uint16_t>& pixels) {
    for (size_t k = 0; k < pixels.size(); ++k) {
        s.SetPixel(static_cast<int32_t>(k % s.Width()), static_cast<int32_t>(k / s.Width()),
                   pixels[k]);
    }
}

inline std::vector<uint16_t> RowOf(const Surface& s, int32_t y) {
    return std::vector<uint16_t>(s.Row(y), s.Row(y) + s.Width());
}

// Zeros (transparent), saturated channels and plain random values, mixed.
inline uint16_t InterestingPixel(std::mt19937& rng) {
    static const uint16_t notable[] = {0,      0xFFFF, 0x7FFF, 0xF800, 0x07E0, 0x001F, 0x0020,
                                       0x0821, 0x7C00, 0x03E0, 0x8000, 0xFFDF, 0x0001, 0x07C0};
    switch (rng() % 4) {
    case 0:
        return 0;
    case 1:
        return notable[rng() % std::size(notable)];
    default:
        return static_cast<uint16_t>(rng());
    }
}

inline void FillRandom(Surface& s, std::mt19937& rng) {
    for (int32_t y = 0; y < s.Height(); ++y) {
        for (int32_t x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = InterestingPixel(rng);
    }
}

inline void CopyPixels(const Surface& from, Surface& to) {
    for (int32_t y = 0; y < from.Height(); ++y) {
        std::copy_n(from.Row(y), from.Width(), to.Row(y));
    }
}

inline ::testing::AssertionResult SamePixels(const Surface& expected, const Surface& actual) {
    for (int32_t y = 0; y < expected.Height(); ++y) {
        for (int32_t x = 0; x < expected.Width(); ++x) {
            if (expected.Row(y)[x] != actual.Row(y)[x]) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << "): expected 0x" << std::hex
                    << expected.Row(y)[x] << ", got 0x" << actual.Row(y)[x];
                return ::testing::AssertionFailure() << out.str();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace torivela::test
