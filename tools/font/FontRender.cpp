// `tvtool font render`: text drawn with a game font by the game's renderer.
#include "tools/font/Cp932.h"
#include "tools/font/FontCommands.h"

#include "core/GradientTable.h"
#include "core/PixelFormat.h"
#include "display/SaveBmp.h"
#include "display/Surface.h"
#include "text/FontFile.h"
#include "text/TextRenderer.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>

namespace torivela::tools {

namespace {

// Draws one line of text with a game font over a painted background and saves it as a BMP.
// FontRender parses the arguments, loads the font and converts the text character by character
// while adding up the advances. Only then does it make a picture of that width, paint it and call
// DrawText. Characters with no encoding and those with no glyph are collected apart and named on
// stderr once the picture is saved; they do not change the exit code.
constexpr int32_t Margin = 16;
constexpr int32_t StripeWidth = 24;
// The ramps the game's dialogue uses are those of 24-pixel glyphs.
constexpr int RampGroup = 3;
// The number of ramp entries handed to DrawText.
constexpr int RampRows = 24;

bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Stripes alternating between light and dark, tinted from warm on the left
// to cool on the right and darkening downwards, so that text is seen over
// every kind of background.
void PaintTestPicture(Surface& surface) {
    const int32_t w = surface.Width();
    const int32_t h = surface.Height();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Stripes are 24 pixels wide and start light: columns 0 to 23 are light, 24 to 47
            // dark.
            const bool light = (x / StripeWidth) % 2 == 0;
            // Runs from 0 in the first column to 255 in the last. The lower bound of 1 avoids a
            // division by zero when a side is one pixel long.
            const int32_t tint = x * 255 / std::max(1, w - 1);
            // Falls from 255 in the top row to 159 in the bottom one.
            const int32_t shade = 255 - y * 96 / std::max(1, h - 1);
            const int32_t base = light ? 200 : 40;
            const int32_t red = (base + (255 - tint) / 4) * shade / 255;
            const int32_t green = (base + (light ? 30 : 20)) * shade / 255;
            const int32_t blue = (base + tint / 4) * shade / 255;
            // The clamp matters for light stripes: at the top left, red is 200 + 255 / 4 = 263,
            // which would not fit in eight bits.
            surface.SetPixel(
                x, y, PackRgb(std::min(red, 255), std::min(green, 255), std::min(blue, 255)));
        }
    }
}

std::string Describe(const Utf8Char& c) {
    char code[16];
    // Four digits are a minimum, so U+0041 is padded while U+1F600 keeps all five.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.codePoint));
    return std::string(c.bytes) + " (" + code + ")";
}

} // namespace

int FontRender(const Args& args) {
    std::vector<std::string> positional;
    std::string outPath;
    int32_t colour = 1, alpha = OpaqueTextAlpha;
    PixelLayout layout = PixelLayout::Rgb565;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option without a value, like an unknown one, lands among the positional arguments.
        // This lets TEXT begin with a dash, and the count check below rejects surplus words.
        const bool hasValue = i + 1 < args.size();
        if (a == "-o" && hasValue) {
            outPath = args[++i];
        } else if (a == "--colour" && hasValue) {
            // The index advances even if parsing fails, which is harmless because a bad value ends
            // the command.
            if (!ParseInt(args[++i], colour) || colour < 0 || colour > 4)
                return Fail("font render", "--colour takes 0 to 4");
        } else if (a == "--alpha" && hasValue) {
            if (!ParseInt(args[++i], alpha)) return Fail("font render", "--alpha takes a number");
        } else if (a == "--layout" && hasValue) {
            const std::string& value = args[++i];
            if (value != "565" && value != "555")
                return Fail("font render", "--layout must be 565 or 555");
            layout = value == "565" ? PixelLayout::Rgb565 : PixelLayout::Rgb555;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2 || outPath.empty())
        return Fail("font render", "expected FONT.tfn TEXT -o OUT.bmp (see --help)");

    std::ifstream in(positional[0], std::ios::binary);
    if (!in) return Fail("font render", positional[0] + ": cannot open");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    FontFile font;
    if (!font.Parse(bytes))
        return Fail("font render", positional[0] + ": not a font file, or cut short");

    Cp932Converter cp932;
    if (!cp932.Available()) return Fail("font render", "this system's iconv has no CP932");
    std::string sjis;
    std::vector<std::string> dropped, blank;
    // Sums in 64 bits, so a very long text cannot overflow before the width check.
    int64_t textWidth = 0;
    for (const Utf8Char& c : SplitUtf8(positional[1])) {
        // A NUL would end the C string given to DrawText and cut the text there, so it is dropped
        // like a character with no encoding.
        const auto encoded = c.codePoint != 0 ? cp932.Encode(c.codePoint) : std::nullopt;
        if (!encoded) {
            dropped.push_back(Describe(c));
            continue;
        }
        int32_t advance = 0, rowBytes = 0;
        const auto* cursor = reinterpret_cast<const uint8_t*>(encoded->c_str());
        // A character without a glyph is noted but still joins the text, and the advance set for
        // it, 0 if none, counts towards the width.
        if (!font.FetchGlyph(cursor, advance, rowBytes)) blank.push_back(Describe(c));
        textWidth += advance;
        sjis += *encoded;
    }
    // Must come before the cast to 32 bits below. Both margins are taken off the limit because the
    // picture adds them to the text.
    if (textWidth > Surface::MaxSide - 2 * Margin)
        return Fail("font render", "the text is too wide for one picture");
    if (font.GlyphHeight() > Surface::MaxSide - 2 * Margin)
        return Fail("font render", "the font is too tall for one picture");

    // The layout is set before the picture, its colours and the ramps are made, so all of them are
    // built under the same one.
    SetPixelLayout(layout);
    Surface picture(static_cast<int32_t>(textWidth) + 2 * Margin, font.GlyphHeight() + 2 * Margin);
    if (!picture.Valid()) return Fail("font render", "cannot make the picture");
    PaintTestPicture(picture);
    const GradientTable ramps = BuildGradientTable();
    // The index steps by seven ramps per group: group 3 with the default colour 1 is ramp 22.
    const auto& ramp = ramps[static_cast<size_t>(RampGroup * 7 + colour)];
    DrawText(&font, picture, sjis.c_str(), Margin, Margin,
             std::span<const uint16_t>(ramp.data(), RampRows), alpha);
    if (!SaveBmp(picture, outPath)) return Fail("font render", outPath + ": cannot write");

    for (const auto& c : dropped)
        std::cerr << "tvtool: font render: left out " << c << ": not in Shift-JIS\n";
    for (const auto& c : blank)
        std::cerr << "tvtool: font render: left out " << c << ": the font has no glyph\n";
    return 0;
}

} // namespace torivela::tools
