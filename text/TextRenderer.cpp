// The text renderer: per-call shade tables, then one table look-up or one
// background scaling per glyph pixel.
#include "text/TextRenderer.h"

#include "display/Surface.h"
#include "text/FontFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace torivela {

// Draws text by letting each glyph pixel's 4-bit code change the 16-bit pixel beneath it. DrawText
// clips the glyph rows to the surface, has BuildShadeTables work out the colours of just those
// rows once, then walks the string, clips each glyph's columns and passes the non-zero codes to
// ApplyCode. The colour products go through ScaleColour with masks read from the surface. Pixels
// are touched only between Lock and Unlock.
uint16_t ScaleColour(uint32_t colour, uint32_t weight, uint32_t pairMaskRbHigh,
                     uint32_t pairMaskGHigh) {
    const uint32_t a = pairMaskRbHigh;
    const uint32_t b = pairMaskGHigh;
    // The masks split the channels into two groups, so that each product has spare bits below it.
    // One group is shifted down before multiplying and the other after; either way a channel
    // becomes channel * weight / 32, rounded down: 20 at weight 24 gives 15, and weight 32 changes
    // nothing.
    return static_cast<uint16_t>(((((a >> 5) & (colour >> 5)) * weight) & a) |
                                 ((((b & colour) * weight) >> 5) & b));
}

namespace {

constexpr int ShadeLevels = 7; // codes 9 to 15

// What the glyph codes of one call do, for the glyph rows that can be drawn.
struct ShadeTables {
    bool opaque = true;
    uint32_t inv = 0;               // background weight under translucent text
    std::array<uint32_t, 7> keep{}; // translucent darkening weights of codes 2 to 8
    std::vector<std::array<uint16_t, ShadeLevels>> shade; // per drawn row
};

ShadeTables BuildShadeTables(const Surface& surface, std::span<const uint16_t> ramp, int32_t alpha,
                             int32_t firstRow, int32_t endRow) {
    const uint32_t rb = surface.PairMaskRbHigh();
    const uint32_t g = surface.PairMaskGHigh();
    ShadeTables t;
    t.opaque = alpha >= OpaqueTextAlpha;
    uint32_t a = 32;
    if (!t.opaque) {
        // The text gets alpha in 32nds and the background the rest: 128 gives 16 and 16, 255 gives
        // 31 and 1. Alpha 1 to 7 gives 0 and 32, which leaves the background as it was.
        a = static_cast<uint32_t>(alpha) / 8;
        t.inv = 32 - a;
        // The cap at 32 keeps a darkening code from brightening the pixel or carrying into the
        // next channel.
        for (size_t k = 0; k < t.keep.size(); ++k)
            t.keep[k] = std::min<uint32_t>(32, FontFile::darkenWeights[k] + t.inv);
    }
    t.shade.resize(static_cast<size_t>(endRow - firstRow));
    for (int32_t r = firstRow; r < endRow; ++r) {
        // DrawText has refused an empty ramp, so size() - 1 is a valid index.
        const uint16_t colour = ramp[std::min<size_t>(static_cast<size_t>(r), ramp.size() - 1)];
        const uint16_t base = t.opaque ? colour : ScaleColour(colour, a, rb, g);
        auto& row = t.shade[static_cast<size_t>(r - firstRow)];
        for (size_t k = 0; k < FontFile::shadeWeights.size(); ++k)
            row[k] = ScaleColour(base, FontFile::shadeWeights[k], rb, g);
        row[6] = base;
    }
    return t;
}

// Applies glyph code `code` of a pixel in the row whose shades are `shade`.
inline uint16_t ApplyCode(uint32_t code, uint16_t d, const ShadeTables& t,
                          const std::array<uint16_t, ShadeLevels>& shade, uint32_t rb, uint32_t g) {
    if (t.opaque) {
        if (code == 1) return 1;
        if (code <= 8) {
            const uint16_t v = ScaleColour(d, FontFile::darkenWeights[code - 2], rb, g);
            return v ? v : 1; // 0 is the colour key: black is written as 1
        }
        return shade[code - 9];
    }
    if (code == 1) return ScaleColour(d, t.inv, rb, g);
    if (code <= 8) return ScaleColour(d, t.keep[code - 2], rb, g);
    // For code 15 the two weights add up to 32 and both products round down, so no channel can
    // carry into the next: 31 over 31 at alpha 128 gives 15 + 15 = 30.
    return static_cast<uint16_t>(ScaleColour(d, t.inv, rb, g) + shade[code - 9]);
}

} // namespace

void DrawText(const FontFile* font, Surface& surface, const char* text, int32_t x, int32_t y,
              std::span<const uint16_t> ramp, int32_t alpha) {
    if (alpha <= 0 || !font || !text || ramp.empty() || !surface.Valid()) return;
    const Rect& clip = surface.FullRect();
    // Worked out in 64 bits so that a y near the int32_t limits cannot overflow. With clip.top 0,
    // y = -5 starts at glyph row 5.
    const int64_t firstRow64 = std::max<int64_t>(0, int64_t{clip.top} - y);
    const int64_t endRow64 = std::min<int64_t>(font->GlyphHeight(), int64_t{clip.bottom} - y);
    if (firstRow64 > endRow64) return;
    const auto firstRow = static_cast<int32_t>(firstRow64);
    const auto endRow = static_cast<int32_t>(endRow64);

    surface.Lock(0);
    const ShadeTables tables = BuildShadeTables(surface, ramp, alpha, firstRow, endRow);
    const uint32_t rb = surface.PairMaskRbHigh();
    const uint32_t g = surface.PairMaskGHigh();

    int64_t penX = x;
    const auto* cursor = reinterpret_cast<const uint8_t*>(text);
    while (*cursor != 0) {
        int32_t advance = 0;
        int32_t rowBytes = 0;
        // The call has to move `cursor` past the character, as nothing else in the loop does.
        const uint8_t* glyph = font->FetchGlyph(cursor, advance, rowBytes);
        const int64_t firstCol = std::max<int64_t>(0, clip.left - penX);
        const int64_t endCol = std::min<int64_t>(advance, clip.right - penX);
        if (firstCol >= endCol) {
            // A glyph off the left side must not end the loop, since its advance still brings the
            // pen nearer to the visible part.
            if (penX > clip.right) break;
        } else if (glyph) {
            for (int32_t r = firstRow; r < endRow; ++r) {
                const uint8_t* bits = glyph + static_cast<size_t>(r) * rowBytes;
                uint16_t* dest = surface.Row(y + r) + penX;
                const auto& shade = tables.shade[static_cast<size_t>(r - firstRow)];
                for (int64_t c = firstCol; c < endCol; ++c) {
                    const uint8_t pair = bits[c >> 1];
                    const uint32_t code = (c & 1) ? (pair & 0x0F) : (pair >> 4);
                    if (code != 0) dest[c] = ApplyCode(code, dest[c], tables, shade, rb, g);
                }
            }
        }
        penX += advance;
    }
    surface.Unlock(false);
}

} // namespace torivela
