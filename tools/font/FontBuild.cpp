// `tvtool font build`: a game font from a TrueType or OpenType font.
#include "tools/font/FontBuilder.h"
#include "tools/font/FontCommands.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace torivela::tools {

namespace {

// Turns the command line into one BuildGameFont call and saves the result. FontBuild reads option
// and value pairs, checks that the required ones are there and builds the whole font in memory.
// Only then does it open the output, so a failed build leaves an existing file untouched.
// Characters the font lacks are listed at the end but do not make the command fail. The limits
// here apply to both cell sides and to the pixel size.
constexpr int32_t MinSide = 2;
constexpr int32_t MaxSide = 128;

bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so the end check is what rejects
    // "12px". Empty and overflowing text fail through the error code.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

int FontBuild(const Args& args) {
    std::string fontPath, outPath;
    int32_t width = 0, height = 0, pixelSize = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes a value, so a last word with nothing after it is an error whatever it
        // says.
        if (i + 1 >= args.size()) return Fail("font build", "unexpected argument '" + a + "'");
        const std::string& value = args[++i];
        if (a == "--font") {
            fontPath = value;
        } else if (a == "-o") {
            outPath = value;
        } else if (a == "--advance" || a == "--height" || a == "--pixel-size") {
            // Binds to the variable that belongs to the option, so that the three share one parse
            // and one range check.
            int32_t& target = a == "--advance" ? width : a == "--height" ? height : pixelSize;
            if (!ParseInt(value, target) || target < MinSide || target > MaxSide)
                return Fail("font build", a + " takes a number from 2 to 128");
        } else {
            return Fail("font build", "unexpected argument '" + a + "'");
        }
    }
    // A parsed number is at least 2, so 0 means the option was not given. pixelSize may stay 0,
    // which lets BuildGameFont choose.
    if (fontPath.empty() || outPath.empty() || width == 0 || height == 0)
        return Fail("font build", "needs --font, --advance, --height and -o (see --help)");

    std::string error;
    const auto font = BuildGameFont(fontPath, width, height, pixelSize, error);
    if (!font) return Fail("font build", fontPath + ": " + error);
    const std::vector<uint8_t>& bytes = font->bytes;
    const std::vector<std::string>& missing = font->missing;
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors such as a full disk before success is reported.
    if (!out.flush()) return Fail("font build", outPath + ": cannot write");

    std::cout << outPath << ": " << width << " x " << height << ", " << font->fullGlyphCount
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
