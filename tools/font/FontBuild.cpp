// `tvtool font build`: a game font from a TrueType or OpenType font.
#include "tools/font/Cp932.h"
#include "tools/font/FontCommands.h"
#include "tools/font/GlyphRaster.h"

#include "text/FontWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace torivela::tools {

namespace {

constexpr int32_t MinSide = 2;
constexpr int32_t MaxSide = 128;

bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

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

int FontBuild(const Args& args) {
    std::string fontPath, outPath;
    int32_t width = 0, height = 0, pixelSize = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Fail("font build", "unexpected argument '" + a + "'");
        const std::string& value = args[++i];
        if (a == "--font") {
            fontPath = value;
        } else if (a == "-o") {
            outPath = value;
        } else if (a == "--advance" || a == "--height" || a == "--pixel-size") {
            int32_t& target = a == "--advance" ? width : a == "--height" ? height : pixelSize;
            if (!ParseInt(value, target) || target < MinSide || target > MaxSide)
                return Fail("font build", a + " takes a number from 2 to 128");
        } else {
            return Fail("font build", "unexpected argument '" + a + "'");
        }
    }
    if (fontPath.empty() || outPath.empty() || width == 0 || height == 0)
        return Fail("font build", "needs --font, --advance, --height and -o (see --help)");
    if (pixelSize == 0) pixelSize = std::max(MinSide, std::min(width - 2, height - 4));

    std::string error;
    auto raster = GlyphRaster::Open(fontPath, pixelSize, height, error);
    if (!raster) return Fail("font build", fontPath + ": " + error);
    Cp932Converter cp932;
    if (!cp932.Available()) return Fail("font build", "this system's iconv has no CP932");

    FontImage image(width, height);
    const int32_t halfWidth = image.Metrics().halfWidth;
    std::vector<std::string> missing;

    for (int b = 0x20; b <= 0xDF; ++b) {
        if (b == 0x7F || (b >= 0x80 && b <= 0xA0)) continue;
        const std::string sjis(1, static_cast<char>(b));
        const auto codePoint = cp932.Decode(sjis);
        if (!codePoint) continue;
        if (!raster->Has(*codePoint)) {
            missing.push_back(Hex(static_cast<uint32_t>(b)));
            continue;
        }
        PutGlyph(*raster, *codePoint, halfWidth, [&](int32_t x, int32_t y, uint8_t code) {
            image.SetHalfPixel(static_cast<uint8_t>(b), x, y, code);
        });
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead == 0xA0) lead = 0xE0;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const auto codePoint = cp932.Decode(sjis);
            if (!codePoint || IsPrivateUse(*codePoint)) continue;
            const auto code = static_cast<uint16_t>(lead * 256 + trail);
            if (!raster->Has(*codePoint)) {
                missing.push_back(Hex(code));
                continue;
            }
            image.AddFullGlyph(code);
            PutGlyph(*raster, *codePoint, width, [&](int32_t x, int32_t y, uint8_t value) {
                image.SetFullPixel(code, x, y, value);
            });
        }
    }

    const std::vector<uint8_t> bytes = image.Serialize();
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Fail("font build", outPath + ": cannot write");

    std::cout << outPath << ": " << width << " x " << height << ", " << image.FullGlyphCount()
              << " full-width glyphs\n";
    if (!missing.empty()) {
        std::cout << "left out " << missing.size()
                  << " Shift-JIS characters the font does not have:";
        for (const auto& code : missing)
            std::cout << ' ' << code;
        std::cout << '\n';
    }
    return 0;
}

} // namespace torivela::tools
