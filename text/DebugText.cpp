// Queuing and drawing debug lines with the built-in 8 x 16 font.
#include "text/DebugText.h"

#include "core/PixelFormat.h"
#include "display/Surface.h"
#include "resource/ShiftJisCase.h"
#include "text/DebugFont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace torivela {

DebugText::DebugText(int32_t, int32_t height) : lineSpacing(height) {}

DebugText& Debug() {
    static DebugText overlay(16, 16);
    return overlay;
}

void DebugText::Printf(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    pending.emplace_back(buffer);
}

void DebugText::Clear() {
    pending.clear();
}

namespace {

// Sets the pixels of a one-bit cell of `width` pixels (8 or 16) and 16 rows.
void DrawCell(Surface& target, const uint8_t* rows, int32_t width, int32_t x, int32_t y,
              uint16_t colour) {
    const int32_t rowBytes = width / 8;
    for (int32_t row = 0; row < 16; ++row) {
        for (int32_t col = 0; col < width; ++col) {
            if (rows[row * rowBytes + col / 8] & (0x80 >> (col % 8)))
                target.SetPixel(x + col, y + row, colour);
        }
    }
}

const DebugFontWideGlyph* FindWideGlyph(uint16_t code) {
    const DebugFontWideGlyph* end = DebugFontWideGlyphs + DebugFontWideGlyphCount;
    const DebugFontWideGlyph* found = std::lower_bound(
        DebugFontWideGlyphs, end, code,
        [](const DebugFontWideGlyph& glyph, uint16_t value) { return glyph.code < value; });
    return found != end && found->code == code ? found : nullptr;
}

} // namespace

// Shift-JIS text: single bytes are 8 pixels wide, double-byte characters 16.
void DebugText::DrawLine(Surface& target, const std::string& line, int32_t x, int32_t y,
                         uint16_t colour) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (IsShiftJisLeadByte(c)) {
            if (i + 1 == line.size()) break; // a lead byte cut off at the end
            const auto code = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(line[++i]));
            if (const DebugFontWideGlyph* glyph = FindWideGlyph(code))
                DrawCell(target, glyph->rows, 16, x, y, colour);
            x += 16;
            continue;
        }
        if (c >= 32 && c < 127) DrawCell(target, DebugFontGlyphs[c - 32], 8, x, y, colour);
        if (c >= 0xA1 && c <= 0xDF) DrawCell(target, DebugFontKanaGlyphs[c - 0xA1], 8, x, y, colour);
        x += 8;
    }
}

void DebugText::Flush(Surface* target, int32_t x, int32_t y) {
    if (target && target->Valid()) {
        const uint16_t white = PackRgb(255, 255, 255);
        for (const std::string& line : pending) {
            DrawLine(*target, line, x + 1, y + 1, 0);
            DrawLine(*target, line, x, y, white);
            y += lineSpacing;
        }
    }
    pending.clear();
}

} // namespace torivela
