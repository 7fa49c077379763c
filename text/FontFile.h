// FontFile: one size of the game's anti-aliased bitmap font (".tfn"), 4 bits
// per pixel, with the half-width single-byte glyphs and the full-width glyphs
// of the Shift-JIS double-byte codes that the file holds.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torivela {

class PackArchive;

// The 12 bytes every font file starts with.
inline constexpr char FontMagic[12] = {'V', 'K', 'O', 'F', 'o', 'n', 't', 'F', 'i', 'l', 'e', '2'};

// Byte layout of a font file: the fixed header, then the two presence tables.
inline constexpr uint32_t FontHeaderBytes = 20;
inline constexpr uint32_t FontPlaneCodes = 8192;
inline constexpr uint32_t FontGlyphsOffset = FontHeaderBytes + 2 * FontPlaneCodes;
inline constexpr uint32_t FontAsciiGlyphs = 128;
inline constexpr uint32_t FontKanaGlyphs = 64;

// Glyph sizes derived from the full width W and the height H.
struct FontMetrics {
    int32_t glyphWidth = 0;     // W
    int32_t glyphHeight = 0;    // H
    int32_t halfWidth = 0;      // W / 2
    int32_t halfRowBytes = 0;   // bytes of one half-width glyph row
    int32_t fullRowBytes = 0;   // bytes of one full-width glyph row
    int64_t halfGlyphBytes = 0; // H rows of halfRowBytes
    int64_t fullGlyphBytes = 0; // H rows of fullRowBytes

    static FontMetrics For(int32_t width, int32_t height);
};

class FontFile {
public:
    FontFile() = default;
    virtual ~FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Drops what the font held, then reads the entry `name` of `pack`.
    bool Load(PackArchive& pack, const std::string& name);
    // Drops what the font held, then parses a whole font file. Fails on a
    // wrong magic, a negative size, or a file shorter than its header and
    // presence tables announce; the font is then empty.
    bool Parse(std::span<const uint8_t> bytes);

    // Reads one character at `cursor` (one byte, or a lead byte and its second
    // byte) and moves the cursor past it; stores its advance and row bytes and
    // returns its glyph, or null when the font has none. A lead byte just
    // before the terminating zero is looked up with a zero second byte, but the
    // cursor stops on the zero so that a caller's loop ends there.
    const uint8_t* FetchGlyph(const uint8_t*& cursor, int32_t& width, int32_t& rowBytes) const;

    bool Loaded() const { return loaded; }
    int32_t GlyphWidth() const { return metrics.glyphWidth; }
    int32_t GlyphHeight() const { return metrics.glyphHeight; }
    const FontMetrics& Metrics() const { return metrics; }
    // Full-width glyphs stored.
    size_t FullGlyphCount() const { return fullGlyphCount; }

    // Weights (out of 32) of the text-colour shades and of the darkening codes
    // that the renderer builds its tables from.
    static constexpr std::array<uint16_t, 6> shadeWeights = {14, 16, 17, 22, 26, 29};
    static constexpr std::array<uint16_t, 7> darkenWeights = {1, 2, 3, 6, 13, 14, 16};

private:
    void Free();
    const uint8_t* FullGlyph(uint32_t code) const;

    static constexpr int32_t NoGlyph = -1;

    FontMetrics metrics;
    bool loaded = false;
    size_t fullGlyphCount = 0;
    std::vector<uint8_t> halfGlyphs; // 128 ASCII glyphs, then 64 kana glyphs
    std::vector<uint8_t> fullGlyphs; // every stored full-width glyph in file order
    // Glyph number in fullGlyphs of each code 0x8000-0x9FFF (plane A) then
    // 0xE000-0xFFFF (plane B), or NoGlyph.
    std::vector<int32_t> glyphIndex;
};

} // namespace torivela
