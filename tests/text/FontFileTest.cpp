// The .tfn font format: header and sizes, presence tables, glyph order, the
// character look-up, and files that are malformed or cut short.
#include "text/FontFile.h"
#include "text/FontWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace torivela {
namespace {

// A font file written byte by byte: header, presence flags, half-width glyphs
// filled with `halfFill`, then `fullGlyphs` blocks of FG bytes numbered 1, 2, ...
std::vector<uint8_t> RawFont(int32_t w, int32_t h, const std::vector<uint32_t>& presentCodes,
                             uint8_t flag = 1, uint8_t halfFill = 0) {
    std::vector<uint8_t> bytes(FontMagic, FontMagic + 12);
    // Width goes to offset 12 and height to 16, low byte first; the cast to unsigned lets negative
    // sizes be written too.
    for (int32_t v : {w, h})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    bytes.resize(FontGlyphsOffset, 0);
    for (uint32_t code : presentCodes) {
        // The table joins two code ranges: 0x8000 to 0x9FFF at index 0 and 0xE000 upward at 8192.
        // So 0x8140 maps to 320 and 0xE040 to 8256. Codes between the ranges must not be passed:
        // 0xA040 would also land on 8256.
        const uint32_t index = code < 0xE000 ? code - 0x8000 : 8192 + code - 0xE000;
        bytes[FontHeaderBytes + index] = flag;
    }
    const FontMetrics m = FontMetrics::For(w, h);
    bytes.resize(bytes.size() + 192 * m.halfGlyphBytes, halfFill);
    // Only flag 1 announces a glyph, so with another value no full-width blocks are written.
    if (flag == 1) {
        // Blocks are numbered by place in presentCodes, not by code, so the list must ascend for
        // the numbers to match the codes.
        for (size_t n = 0; n < presentCodes.size(); ++n)
            bytes.resize(bytes.size() + m.fullGlyphBytes, static_cast<uint8_t>(n + 1));
    }
    return bytes;
}

// FetchGlyph moves the cursor it is given, so `consumed` is how far that moved, and it is set even
// when no glyph is found.
const uint8_t* Fetch(const FontFile& font, const char* text, int32_t& width, int32_t& rowBytes,
                     size_t* consumed = nullptr) {
    const auto* start = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* cursor = start;
    const uint8_t* glyph = font.FetchGlyph(cursor, width, rowBytes);
    if (consumed) *consumed = static_cast<size_t>(cursor - start);
    return glyph;
}

TEST(FontFileTest, DerivedSizes) {
    struct Case {
        int32_t w, h, half, halfRow, fullRow, halfGlyph, fullGlyph;
    };
    // Two pixels share a byte and rows round up: width 15 gives a half width of 7, rows of 4 and 8
    // bytes, and glyphs of 8 and 16 bytes at height 2. Width 1 has a half width of 0, so its half
    // glyphs take no bytes.
    for (const Case& c : {Case{15, 2, 7, 4, 8, 8, 16}, Case{14, 18, 7, 4, 7, 72, 126},
                          Case{12, 16, 6, 3, 6, 48, 96}, Case{1, 3, 0, 0, 1, 0, 3}}) {
        const FontMetrics m = FontMetrics::For(c.w, c.h);
        EXPECT_EQ(m.halfWidth, c.half) << c.w;
        EXPECT_EQ(m.halfRowBytes, c.halfRow) << c.w;
        EXPECT_EQ(m.fullRowBytes, c.fullRow) << c.w;
        EXPECT_EQ(m.halfGlyphBytes, c.halfGlyph) << c.w;
        EXPECT_EQ(m.fullGlyphBytes, c.fullGlyph) << c.w;
    }
}

TEST(FontFileTest, MagicMustMatchAllTwelveBytes) {
    FontFile font;
    // A font is loaded first, so the checks below also show that a failed Parse drops the earlier
    // one.
    ASSERT_TRUE(font.Parse(RawFont(15, 2, {})));
    for (const char* magic : {"VKOFontFile1", "VKOFontFile3", "VKOFontFileX", "vKOFontFile2"}) {
        auto bytes = RawFont(15, 2, {});
        std::memcpy(bytes.data(), magic, 12);
        EXPECT_FALSE(font.Parse(bytes)) << magic;
        EXPECT_FALSE(font.Loaded());
    }
}

TEST(FontFileTest, GlyphsFollowTheTablesInCodeOrder) {
    // Plane B's glyph comes after plane A's whatever the order of the list.
    FontFile font;
    ASSERT_TRUE(font.Parse(RawFont(15, 2, {0x8140, 0x9FFC, 0xE040}, 1, 0x5A)));
    EXPECT_EQ(font.FullGlyphCount(), 3u);
    int32_t width = 0, rowBytes = 0;
    size_t consumed = 0;

    const uint8_t* a = Fetch(font, "A", width, rowBytes, &consumed);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(rowBytes, 4);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(a[0], 0x5A);

    const uint8_t* first = Fetch(font, "\x81\x40", width, rowBytes, &consumed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(width, 15);
    EXPECT_EQ(rowBytes, 8);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(first[0], 1);
    // Byte 15 is the last of this 16-byte glyph, so the block starts and ends where expected.
    EXPECT_EQ(first[15], 1);
    EXPECT_EQ(Fetch(font, "\x9F\xFC", width, rowBytes)[0], 2);
    EXPECT_EQ(Fetch(font, "\xE0\x40", width, rowBytes)[0], 3);
}

TEST(FontFileTest, CharacterLookUp) {
    // Half-width glyph n holds the byte n in its first row byte.
    FontImage image(4, 1);
    for (int b = 0; b < 256; ++b) {
        // Bytes 0x80 to 0x9F and 0xE0 upward are skipped because they begin two-byte codes and
        // have no half-width glyph.
        if (b >= 0x80 && b < 0xA0) continue;
        if (b >= 0xE0) continue;
        // The skipped range closes up the numbering, so 0xA0 follows 0x7F as glyph 128 and 0xDF is
        // glyph 191, the last of 192.
        const int glyph = b < 0x80 ? b : 128 + b - 0xA0;
        // The left pixel is the high half of the byte. Glyph 191 is 0xBF, stored as pixels 0xB and
        // 0xF, which read back as 191.
        image.SetHalfPixel(static_cast<uint8_t>(b), 0, 0, static_cast<uint8_t>(glyph >> 4));
        image.SetHalfPixel(static_cast<uint8_t>(b), 1, 0, static_cast<uint8_t>(glyph & 15));
    }
    image.SetFullPixel(0x8000, 0, 0, 7);
    FontFile font;
    ASSERT_TRUE(font.Parse(image.Serialize()));
    int32_t width = 0, rowBytes = 0;
    struct Case {
        const char* text;
        int glyph;
    };
    for (const Case& c : {Case{"\x01", 1}, Case{"\x7F", 127}, Case{"\xA0", 128}, Case{"\xA1", 129},
                          Case{"\xDF", 191}}) {
        const uint8_t* g = Fetch(font, c.text, width, rowBytes);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g[0], c.glyph);
        EXPECT_EQ(width, 2);
    }
    // A lead byte right before the end is looked up with a zero second byte,
    // and the cursor stays on the zero.
    size_t consumed = 0;
    // The string's closing zero serves as the second byte, giving code 0x8000, whose first pixel
    // was set to 7 above.
    const uint8_t* g = Fetch(font, "\x80", width, rowBytes, &consumed);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g[0], 0x70);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(width, 4);
    // Code 0xE000 has no glyph, yet the cursor still moves past the lead byte, so a caller's loop
    // goes on.
    EXPECT_EQ(Fetch(font, "\xE0", width, rowBytes, &consumed), nullptr);
    EXPECT_EQ(consumed, 1u);
}

TEST(FontFileTest, AbsentCodesHaveNoGlyphButAWidth) {
    // Presence byte 2 is not 1: no glyph, and no bytes are read for it.
    FontFile font;
    auto bytes = RawFont(15, 2, {0x8141});
    // Index 0x140 is code 0x8140, just before the one present glyph. Were it counted as present,
    // 0x8141 would be looked up one block too far.
    bytes[FontHeaderBytes + 0x140] = 2;
    ASSERT_TRUE(font.Parse(bytes));
    int32_t width = 0, rowBytes = 0;
    EXPECT_EQ(Fetch(font, "\x81\x40", width, rowBytes), nullptr);
    EXPECT_EQ(width, 15);
    EXPECT_EQ(rowBytes, 8);
    ASSERT_NE(Fetch(font, "\x81\x41", width, rowBytes), nullptr);
    EXPECT_EQ(Fetch(font, "\x81\x41", width, rowBytes)[0], 1);
    EXPECT_EQ(Fetch(font, "\x88\x9F", width, rowBytes), nullptr);
}

TEST(FontFileTest, FilesShorterThanAnnouncedFail) {
    const auto whole = RawFont(15, 2, {0x8140, 0xE040});
    FontFile font;
    ASSERT_TRUE(font.Parse(whole));
    // A half glyph of this 15 by 2 font takes 8 bytes, and two full glyphs of 16 bytes follow. The
    // cuts fall inside the header, the tables, the half glyphs and the second full glyph, and
    // after the first full glyph.
    const size_t halfEnd = FontGlyphsOffset + 192 * 8;
    for (size_t size : {size_t{0}, size_t{19}, size_t{FontGlyphsOffset - 1}, halfEnd - 1,
                        halfEnd + 16, whole.size() - 1}) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        EXPECT_FALSE(font.Parse(cut)) << size;
        EXPECT_FALSE(font.Loaded()) << size;
    }
    auto longer = whole;
    // Bytes after the last glyph are accepted; only a shortage fails.
    longer.push_back(0);
    EXPECT_TRUE(font.Parse(longer));
}

TEST(FontFileTest, ImpossibleSizesFail) {
    FontFile font;
    EXPECT_FALSE(font.Parse(RawFont(-2, 16, {})));
    EXPECT_FALSE(font.Parse(RawFont(16, -1, {})));
    // Sizes whose glyph blocks overflow any count the file could hold.
    auto huge = RawFont(16, 16, {0x8140});
    // Writes 0x7FFFFFFF, the largest positive 32-bit value, low byte first into both width and
    // height, so the sign check alone cannot refuse it.
    for (int i = 0; i < 4; ++i) {
        huge[12 + i] = i == 3 ? 0x7F : 0xFF;
        huge[16 + i] = i == 3 ? 0x7F : 0xFF;
    }
    EXPECT_FALSE(font.Parse(huge));
}

TEST(FontFileTest, WriterRoundTrip) {
    FontImage image(15, 3);
    image.SetHalfPixel('A', 6, 2, 0xC);
    image.SetHalfPixel(0xB1, 0, 0, 0x9);
    image.SetFullPixel(0x82A0, 14, 1, 0xF);
    image.SetFullPixel(0xFC40, 0, 0, 0x3);
    // 0xA0 is a half-width character and not a lead byte, so 0xA040 cannot name a full-width
    // glyph.
    EXPECT_FALSE(image.AddFullGlyph(0xA040));
    FontFile font;
    ASSERT_TRUE(font.Parse(image.Serialize()));
    EXPECT_EQ(font.GlyphWidth(), 15);
    EXPECT_EQ(font.GlyphHeight(), 3);
    int32_t width = 0, rowBytes = 0;
    // Pixel (6, 2) is in row 2 of 4-byte rows, byte 3; an even column is the high half, so 0xC
    // reads as 0xC0.
    EXPECT_EQ(Fetch(font, "A", width, rowBytes)[2 * 4 + 3], 0xC0);
    EXPECT_EQ(Fetch(font, "\xB1", width, rowBytes)[0], 0x90);
    EXPECT_EQ(Fetch(font, "\x82\xA0", width, rowBytes)[1 * 8 + 7], 0xF0);
    EXPECT_EQ(Fetch(font, "\xFC\x40", width, rowBytes)[0], 0x30);
}

} // namespace
} // namespace torivela
