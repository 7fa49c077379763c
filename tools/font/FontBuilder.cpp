// Renders every Shift-JIS character of a font into the game's font layout.
#include "tools/font/FontBuilder.h"

#include "text/FontWriter.h"
#include "tools/font/Cp932.h"
#include "tools/font/GlyphRaster.h"

#include <algorithm>
#include <cstdio>

namespace torivela::tools {

namespace {

// Walks the CP932 code space and fills a FontImage with shaded glyphs. BuildGameFont decodes each
// code to Unicode, asks GlyphRaster whether the font has it, and lets PutGlyph render, shade and
// store it. One loop covers single-byte codes in half-width cells, the other double-byte codes in
// full-width cells. Codes with no Unicode mapping are skipped silently; those that map but are
// absent from the font go to the missing list.
constexpr int32_t MinSide = 2;

bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Writes a shaded glyph into the font image through `set(x, y, code)`.
template <typename SetPixel>
void PutGlyph(const GlyphRaster& raster, char32_t codePoint, int32_t cellWidth, SetPixel set) {
    const GlyphCanvas codes = ShadeGlyph(raster.Render(codePoint, cellWidth));
    for (int32_t y = 0; y < codes.height; ++y)
        for (int32_t x = 0; x < codes.width; ++x)
            set(x, y, codes.At(x, y));
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

} // namespace

std::optional<BuiltFont> BuildGameFont(const std::string& fontPath, int32_t width, int32_t height,
                                       int32_t pixelSize, std::string& error) {
    // The margin leaves room for outline and shadow: a 24 x 24 cell gives min(22, 20) = 20. Very
    // small cells would go below 2, even negative, hence the lower bound.
    if (pixelSize == 0) pixelSize = std::max(MinSide, std::min(width - 2, height - 4));
    auto raster = GlyphRaster::Open(fontPath, pixelSize, height, error);
    if (!raster) return std::nullopt;
    Cp932Converter cp932;
    if (!cp932.Available()) {
        error = "this system's iconv has no CP932";
        return std::nullopt;
    }

    BuiltFont result;
    FontImage image(width, height);
    // Taken from the image rather than halved here, so the rendered cell has the width the image
    // stores.
    const int32_t halfWidth = image.Metrics().halfWidth;

    for (int b = 0x20; b <= 0xDF; ++b) {
        // Leaves out the delete character and the bytes from 0x80 to 0xA0, most of which are lead
        // bytes of double-byte characters. The half-width katakana start at 0xA1.
        if (b == 0x7F || (b >= 0x80 && b <= 0xA0)) continue;
        const std::string sjis(1, static_cast<char>(b));
        const auto codePoint = cp932.Decode(sjis);
        if (!codePoint) continue;
        if (!raster->Has(*codePoint)) {
            result.missing.push_back(Hex(static_cast<uint32_t>(b)));
            continue;
        }
        PutGlyph(*raster, *codePoint, halfWidth, [&](int32_t x, int32_t y, uint8_t code) {
            image.SetHalfPixel(static_cast<uint8_t>(b), x, y, code);
        });
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Jumps over 0xA0 to 0xDF, which are not lead bytes; the body then runs for 0xE0 and the
        // loop goes on from there.
        if (lead == 0xA0) lead = 0xE0;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            // Shift-JIS never uses 0x7F as a trail byte.
            if (trail == 0x7F) continue;
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const auto codePoint = cp932.Decode(sjis);
            // CP932 maps its user-defined codes to the private use area. They have no standard
            // character, so they are neither drawn nor reported as missing.
            if (!codePoint || IsPrivateUse(*codePoint)) continue;
            const auto code = static_cast<uint16_t>(lead * 256 + trail);
            if (!raster->Has(*codePoint)) {
                result.missing.push_back(Hex(code));
                continue;
            }
            // Reached only for characters the font has, so missing ones take no entry in the
            // image.
            image.AddFullGlyph(code);
            PutGlyph(*raster, *codePoint, width, [&](int32_t x, int32_t y, uint8_t value) {
                image.SetFullPixel(code, x, y, value);
            });
        }
    }
    result.bytes = image.Serialize();
    result.fullGlyphCount = image.FullGlyphCount();
    return result;
}

} // namespace torivela::tools
