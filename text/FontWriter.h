// FontImage: a font being put together glyph by glyph (by the font builder and
// by tests), written out in the ".tfn" file layout the game reads.
#pragma once

#include "text/FontFile.h"

#include <cstdint>
#include <map>
#include <vector>

namespace torivela {

class FontImage {
public:
    // Full-width glyphs are width x height pixels, half-width ones width / 2.
    // Sizes below 1 are raised to 1.
    FontImage(int32_t width, int32_t height);

    const FontMetrics& Metrics() const { return metrics; }

    // Sets pixel (x, y) of the half-width glyph of a single byte (0x00-0x7F or
    // 0xA0-0xDF) to a 4-bit code; other bytes and pixels outside are ignored.
    void SetHalfPixel(uint8_t byte, int32_t x, int32_t y, uint8_t code);
    // Makes the double-byte code (lead byte 0x80-0x9F or 0xE0-0xFF) present,
    // blank at first. Returns false for a code no plane holds.
    bool AddFullGlyph(uint16_t code);
    // Sets a pixel of a full-width glyph, adding the glyph when needed.
    void SetFullPixel(uint16_t code, int32_t x, int32_t y, uint8_t value);

    size_t FullGlyphCount() const { return fullGlyphs.size(); }

    // The whole file: header, presence tables, half-width glyphs, then the
    // full-width glyphs of plane A and plane B in code order.
    std::vector<uint8_t> Serialize() const;

private:
    static void SetNibble(std::vector<uint8_t>& glyph, size_t offset, int32_t rowBytes, int32_t x,
                          int32_t y, uint8_t value);

    FontMetrics metrics;
    std::vector<uint8_t> halfGlyphs;                     // 192 glyphs
    std::map<uint16_t, std::vector<uint8_t>> fullGlyphs; // ordered by code
};

} // namespace torivela
