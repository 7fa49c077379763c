// Builds a game font file (.tfn) from a TrueType or OpenType font: every
// Shift-JIS character the font has, shaded with the game's outline codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torivela::tools {

struct BuiltFont {
    std::vector<uint8_t> bytes;       // the whole .tfn file
    size_t fullGlyphCount = 0;        // double-byte glyphs it holds
    std::vector<std::string> missing; // Shift-JIS codes (hex) the font lacks
};

// `width` x `height` cells; `pixelSize` 0 picks the size that fits the cell.
// Empty with `error` set when the font cannot be read or CP932 is unavailable.
std::optional<BuiltFont> BuildGameFont(const std::string& fontPath, int32_t width, int32_t height,
                                       int32_t pixelSize, std::string& error);

} // namespace torivela::tools
