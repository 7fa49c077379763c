// The HUD's picture fonts: character code c sits in cell (c mod 16, c div 16).
// "Font1.bmp" has 8 x 12 cells (white, the HUD adds its own shadow);
// "Font2.bmp" has 12 x 16 cells in gold with a dark outline for announcements.
#include "content/pictures/Canvas.h"
#include "content/pictures/Draw.h"
#include "content/pictures/Pictures.h"

namespace torivela::content {

namespace {

constexpr const char* MonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

std::vector<uint8_t> Sheet(int32_t cellW, int32_t cellH, double size, double baseline, Rgb top,
                           Rgb bottom, double outline) {
    Canvas canvas(cellW * 16, cellH * 16);
    cairo_t* cr = canvas.Cr();
    FontFace font(MonoFont);
    font.Use(cr, size);
    for (int c = 33; c < 127; ++c) {
        const std::string text(1, static_cast<char>(c));
        const double x = (c % 16) * cellW + cellW / 2.0;
        const double y = (c / 16) * cellH + baseline;
        cairo_save(cr);
        cairo_rectangle(cr, (c % 16) * cellW, (c / 16) * cellH, cellW, cellH);
        cairo_clip(cr);
        OutlinedText(cr, text, x, y, size, top, bottom, Hex(0x301808), outline);
        cairo_restore(cr);
    }
    return canvas.Bmp(PixelUse::Keyed);
}

} // namespace

std::vector<GeneratedFile> BuildPictureFonts(const Progress& progress) {
    progress("picture fonts");
    return {{"Font1.bmp", Sheet(8, 12, 12, 10, Hex(0xffffff), Hex(0xe0ecff), 0)},
            {"Font2.bmp", Sheet(12, 16, 15, 13, Hex(0xfff6a0), Hex(0xff9020), 1.0)}};
}

} // namespace torivela::content
