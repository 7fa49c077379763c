// Queuing and drawing debug lines with the built-in 8 x 16 font.
#include "text/DebugText.h"

#include "core/PixelFormat.h"
#include "display/Surface.h"
#include "text/DebugFont.h"

#include <cstdarg>
#include <cstdio>

namespace torivela {

// Collects formatted lines and paints them in one go. Printf only appends to `pending`; Flush
// draws the queue from top to bottom through DrawLine and empties it, so a line appears in one
// flush at most.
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

void DebugText::DrawLine(Surface& target, const std::string& line, int32_t x, int32_t y,
                         uint16_t colour) {
    for (unsigned char c : line) {
        if (c >= 32 && c < 127) {
            const uint8_t* glyph = DebugFontGlyphs[c - 32];
            for (int row = 0; row < 16; ++row) {
                for (int col = 0; col < 8; ++col) {
                    // The top bit is the leftmost pixel.
                    if (glyph[row] & (0x80 >> col)) target.SetPixel(x + col, y + row, colour);
                }
            }
        }
        // The advance sits outside the range test, so an unprintable byte leaves a blank cell and
        // later characters keep their columns.
        x += 8;
    }
}

void DebugText::Flush(Surface* target, int32_t x, int32_t y) {
    if (target && target->Valid()) {
        const uint16_t white = PackRgb(255, 255, 255);
        for (const std::string& line : pending) {
            // The shadow is drawn first so that the white text covers it where they overlap.
            DrawLine(*target, line, x + 1, y + 1, 0);
            DrawLine(*target, line, x, y, white);
            y += lineSpacing;
        }
    }
    // Clearing even without a usable target keeps the queue from growing.
    pending.clear();
}

} // namespace torivela
