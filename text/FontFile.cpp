// Reading ".tfn" font files and looking up Shift-JIS characters in them.
#include "text/FontFile.h"

#include "resource/FileStream.h"
#include "resource/StreamBytes.h"

#include <cstring>

namespace torivela {

namespace {

// Parses a font file into glyph arrays plus an index, then hands out pointers to single glyphs.
// Parse checks the header and sizes, copies the half-width and full-width glyph data, and numbers
// the codes marked present. FetchGlyph decodes one Shift-JIS character and uses the single-byte
// table directly or goes through FullGlyph and the index. Returned pointers refer to the font's
// own arrays, so they hold only until the next Load or Parse.
int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// The gap from 0xA0 to 0xDF holds the single-byte half-width kana; FetchGlyph relies on it when it
// computes a kana index.
bool IsLeadByte(uint8_t b) {
    return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}

} // namespace

FontMetrics FontMetrics::For(int32_t width, int32_t height) {
    FontMetrics m;
    m.glyphWidth = width;
    m.glyphHeight = height;
    m.halfWidth = width / 2;
    // Rows are padded to whole bytes. For 14 x 18, the half width is 7, taking 4 bytes a row and
    // 72 a glyph; a full glyph takes 7 bytes a row and 126 in all.
    m.halfRowBytes = m.halfWidth / 2 + m.halfWidth % 2;
    m.fullRowBytes = width / 2 + width % 2;
    m.halfGlyphBytes = static_cast<int64_t>(height) * m.halfRowBytes;
    m.fullGlyphBytes = static_cast<int64_t>(height) * m.fullRowBytes;
    return m;
}

void FontFile::Free() {
    metrics = FontMetrics{};
    loaded = false;
    fullGlyphCount = 0;
    halfGlyphs.clear();
    fullGlyphs.clear();
    glyphIndex.clear();
}

bool FontFile::Load(PackArchive& pack, const std::string& name) {
    Free();
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadStreamBytes(stream, stream.Size(), bytes)) return false;
    return Parse(bytes);
}

bool FontFile::Parse(std::span<const uint8_t> bytes) {
    Free();
    // This makes the magic, both sizes and the presence tables readable without further bounds
    // checks.
    if (bytes.size() < FontGlyphsOffset) return false;
    if (std::memcmp(bytes.data(), FontMagic, sizeof FontMagic) != 0) return false;
    const int32_t width = ReadI32(bytes.data() + 12);
    const int32_t height = ReadI32(bytes.data() + 16);
    if (width < 0 || height < 0) return false;
    const FontMetrics m = FontMetrics::For(width, height);
    const uint8_t* presence = bytes.data() + FontHeaderBytes;

    // Every size is checked against what the file holds before anything is
    // allocated, so a header cannot ask for more memory than the file backs.
    // (Divisions instead of products keep the checks free of overflow.)
    const uint64_t available = bytes.size() - FontGlyphsOffset;
    constexpr uint64_t halfCount = FontAsciiGlyphs + FontKanaGlyphs;
    // Passing this check also guarantees halfBytes <= available, so the subtraction below cannot
    // wrap.
    if (static_cast<uint64_t>(m.halfGlyphBytes) > available / halfCount) return false;
    const uint64_t halfBytes = static_cast<uint64_t>(m.halfGlyphBytes) * halfCount;
    size_t present = 0;
    for (uint32_t i = 0; i < 2 * FontPlaneCodes; ++i)
        present += presence[i] == 1;
    // A file with no full-width glyphs is valid; the first condition avoids dividing by zero.
    if (present > 0 && static_cast<uint64_t>(m.fullGlyphBytes) > (available - halfBytes) / present)
        return false;

    const uint8_t* glyphData = bytes.data() + FontGlyphsOffset;
    halfGlyphs.assign(glyphData, glyphData + halfBytes);
    glyphData += halfBytes;
    fullGlyphs.assign(glyphData, glyphData + m.fullGlyphBytes * present);
    glyphIndex.assign(2 * FontPlaneCodes, NoGlyph);
    int32_t next = 0;
    // This must use the same test as the count above, or the numbers would run past the stored
    // glyphs. If only 0x8140 and 0x8142 are present, they get 0 and 1.
    for (uint32_t i = 0; i < 2 * FontPlaneCodes; ++i)
        if (presence[i] == 1) glyphIndex[i] = next++;

    // Members describing the font are set only after every check, so a rejected file leaves the
    // state that Free made.
    metrics = m;
    fullGlyphCount = present;
    loaded = true;
    return true;
}

const uint8_t* FontFile::FullGlyph(uint32_t code) const {
    uint32_t index;
    if (code >= 0x8000 && code <= 0x9FFF)
        index = code - 0x8000;
    else if (code >= 0xE000 && code <= 0xFFFF)
        index = FontPlaneCodes + (code - 0xE000);
    else
        return nullptr;
    // The size test also covers an empty font, whose index has no entries.
    if (index >= glyphIndex.size() || glyphIndex[index] == NoGlyph) return nullptr;
    return fullGlyphs.data() + static_cast<size_t>(glyphIndex[index]) * metrics.fullGlyphBytes;
}

const uint8_t* FontFile::FetchGlyph(const uint8_t*& cursor, int32_t& width,
                                    int32_t& rowBytes) const {
    const uint8_t b = *cursor++;
    if (!IsLeadByte(b)) {
        width = metrics.halfWidth;
        rowBytes = metrics.halfRowBytes;
        if (!loaded) return nullptr;
        // Kana follow the 128 ASCII glyphs: 0xB1 gives 128 + 17 = 145. The highest, 0xDF, gives
        // 191, the last of the 192 stored.
        const size_t glyph = b <= 0x7F ? b : FontAsciiGlyphs + (b - 0xA0);
        return halfGlyphs.data() + glyph * metrics.halfGlyphBytes;
    }
    const uint8_t second = *cursor;
    if (second != 0) ++cursor;
    // The advance is set before the lookup, so a missing character still takes up a full cell.
    width = metrics.glyphWidth;
    rowBytes = metrics.fullRowBytes;
    return loaded ? FullGlyph(static_cast<uint32_t>(b) * 256 + second) : nullptr;
}

} // namespace torivela
