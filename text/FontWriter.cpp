// Writing fonts in the ".tfn" layout.
#include "text/FontWriter.h"

#include <algorithm>
#include <cstring>

namespace torivela {

namespace {

// Builds a bitmap font in memory and packs it into bytes. Pixels are 4-bit codes, two to a byte,
// which SetNibble writes either into one fixed block of half-width glyphs or into a map with a
// buffer for each full-width code. InPlane decides which codes the map may hold, and Serialize
// relies on that when it turns a code into a presence index.
bool InPlane(uint16_t code) {
    return (code >= 0x8000 && code <= 0x9FFF) || code >= 0xE000;
}

void PutI32(std::vector<uint8_t>& out, int32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

} // namespace

FontImage::FontImage(int32_t width, int32_t height)
    : metrics(FontMetrics::For(std::max(width, 1), std::max(height, 1))),
      halfGlyphs(static_cast<size_t>(metrics.halfGlyphBytes) * (FontAsciiGlyphs + FontKanaGlyphs)) {
}

void FontImage::SetNibble(std::vector<uint8_t>& glyph, size_t offset, int32_t rowBytes, int32_t x,
                          int32_t y, uint8_t value) {
    uint8_t& pair = glyph[offset + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 2)];
    value &= 0x0F;
    // Even x is the high nibble and odd x the low one, and the neighbour keeps its value: writing
    // 5 at x = 3 over 0xAB gives 0xA5.
    pair = (x % 2) ? static_cast<uint8_t>((pair & 0xF0) | value)
                   : static_cast<uint8_t>((pair & 0x0F) | (value << 4));
}

void FontImage::SetHalfPixel(uint8_t byte, int32_t x, int32_t y, uint8_t code) {
    size_t glyph;
    if (byte <= 0x7F)
        glyph = byte;
    else if (byte >= 0xA0 && byte <= 0xDF)
        glyph = FontAsciiGlyphs + (byte - 0xA0);
    else
        return;
    if (x < 0 || y < 0 || x >= metrics.halfWidth || y >= metrics.glyphHeight) return;
    SetNibble(halfGlyphs, glyph * static_cast<size_t>(metrics.halfGlyphBytes), metrics.halfRowBytes,
              x, y, code);
}

bool FontImage::AddFullGlyph(uint16_t code) {
    if (!InPlane(code)) return false;
    // try_emplace leaves a glyph that is already there with its pixels, so adding a code twice
    // loses nothing.
    fullGlyphs.try_emplace(code, static_cast<size_t>(metrics.fullGlyphBytes), uint8_t{0});
    return true;
}

void FontImage::SetFullPixel(uint16_t code, int32_t x, int32_t y, uint8_t value) {
    // Tested before AddFullGlyph, so that a pixel outside does not add a blank glyph.
    if (x < 0 || y < 0 || x >= metrics.glyphWidth || y >= metrics.glyphHeight) return;
    if (!AddFullGlyph(code)) return;
    SetNibble(fullGlyphs[code], 0, metrics.fullRowBytes, x, y, value);
}

std::vector<uint8_t> FontImage::Serialize() const {
    std::vector<uint8_t> out(FontMagic, FontMagic + sizeof FontMagic);
    PutI32(out, metrics.glyphWidth);
    PutI32(out, metrics.glyphHeight);
    const size_t presence = out.size();
    out.resize(presence + 2 * FontPlaneCodes, 0);
    for (const auto& [code, glyph] : fullGlyphs) {
        // Closes the gap between the two code ranges: 0x8140 marks entry 0x140, and 0xE001 marks
        // entry FontPlaneCodes + 1.
        const size_t index = code < 0xE000 ? code - 0x8000u : FontPlaneCodes + (code - 0xE000u);
        out[presence + index] = 1;
    }
    out.insert(out.end(), halfGlyphs.begin(), halfGlyphs.end());
    for (const auto& [code, glyph] : fullGlyphs) // std::map: plane A codes come first
        out.insert(out.end(), glyph.begin(), glyph.end());
    return out;
}

} // namespace torivela
