// Coverage to pixel codes with outline and shadow.
#include "tools/font/GlyphShading.h"

#include "text/FontFile.h"

#include <algorithm>
#include <cmath>

namespace torivela::tools {

namespace {

// The outline is as dark as the strongest nearby coverage; diagonal neighbours
// count less, which rounds its corners.
constexpr double DiagonalWeight = 0.6;
// The shadow, one pixel to the lower right of the outline, is a little lighter.
constexpr double ShadowStrength = 0.75;
// Thin stems of small glyphs spread over two columns at partial coverage;
// raising coverage keeps them bright instead of a dull grey.
constexpr double CoverageGain = 1.8;
// The outline is strengthened the same way so that it reads as a solid edge.
constexpr double OutlineGain = 1.5;
// Coverage below this (of 32, after the gain) is drawn as outline rather than
// as dim text.
constexpr double MinTextLevel = 9.0;

// Text code whose brightness (of 32) is nearest to `level`.
uint8_t TextCode(double level) {
    uint8_t best = 15;
    double bestDistance = std::abs(level - 32.0);
    for (size_t k = 0; k < FontFile::shadeWeights.size(); ++k) {
        const double distance = std::abs(level - FontFile::shadeWeights[k]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(9 + k);
        }
    }
    return best;
}

// Darkening code that leaves the share of the background nearest to `keep`
// (of 32): 1 leaves none, 0 all of it.
uint8_t DarkenCode(double keep) {
    uint8_t best = 1;
    double bestDistance = keep;
    for (size_t k = 0; k < FontFile::darkenWeights.size(); ++k) {
        const double distance = std::abs(keep - FontFile::darkenWeights[k]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(2 + k);
        }
    }
    return std::abs(keep - 32.0) < bestDistance ? 0 : best;
}

} // namespace

GlyphCanvas ShadeGlyph(const GlyphCanvas& coverage) {
    const int32_t w = coverage.width;
    const int32_t h = coverage.height;
    GlyphCanvas outline(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            double dark = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const double weight = (dx != 0 && dy != 0) ? DiagonalWeight : 1.0;
                    dark = std::max(dark, coverage.At(x + dx, y + dy) * weight);
                }
            outline.Set(x, y) = static_cast<uint8_t>(std::lround(dark));
        }
    }
    GlyphCanvas codes(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double level = std::min(32.0, coverage.At(x, y) * CoverageGain * 32.0 / 255.0);
            if (level >= MinTextLevel) {
                codes.Set(x, y) = TextCode(level);
                continue;
            }
            const double dark =
                std::max<double>(outline.At(x, y), outline.At(x - 1, y - 1) * ShadowStrength);
            codes.Set(x, y) = DarkenCode(32.0 * (1.0 - std::min(1.0, dark * OutlineGain / 255.0)));
        }
    }
    return codes;
}

} // namespace torivela::tools
