// Interface sprites: the title menu items, the dialogue window's frame chips
// and close button, and the story's cut-in portraits with their glows.
#include "content/animations/Animations.h"
#include "content/animations/CharacterArt.h"
#include "content/animations/SpriteSheet.h"
#include "content/pictures/Draw.h"

#include <array>
#include <cmath>

namespace torivela::content {

namespace {

// Each builder hands its pictures to a SpriteSheet as painter lambdas, puts the returned cell
// numbers into sequences and ends with Build, which runs the painters and returns an .ani file
// with its .bmp. The painters do not run before Build, so what they capture by reference must live
// until then, and loop variables are captured by value. Sheets meant to be added to the screen are
// built as Light, the others as Keyed. The two public functions collect the resulting files for
// the caller.
constexpr const char* MenuFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* JapaneseMenuFont = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Drawn with the Add blend over the title picture: light on black.
std::vector<GeneratedFile> TitleMenu(const std::array<const char*, 3>& items, const char* fontPath) {
    SpriteSheet sheet("TitleMenu.bmp");
    FontFace font(fontPath);
    for (int i = 0; i < 3; ++i) {
        const std::string text = items[i];
        // The text is copied because it dies at the end of this loop pass, while the font lives
        // until Build below. The anchor (140, 17) is the cell's middle, so words of different
        // length stay centred on the same point.
        const uint32_t cell = sheet.AddCell(280, 34, 140, 17, [&font, text](cairo_t* cr) {
            // A soft bar of light behind the word.
            cairo_save(cr);
            cairo_translate(cr, 140, 17);
            // Squashes only the height: a distance of 120 becomes 19.2, just past the cell's half
            // height of 17, where Build's clip cuts it off.
            cairo_scale(cr, 1.0, 0.16);
            Glow(cr, 0, 0, 120, Hex(0x2050a0), 0.9);
            cairo_restore(cr);
            font.Use(cr, 22);
            // The width depends on the selected font and size, so this has to follow font.Use.
            const double x = 140 - TextWidth(cr, text) / 2;
            cairo_move_to(cr, x, 25);
            cairo_text_path(cr, text.c_str());
            SetColour(cr, Hex(0x4080ff), 0.5);
            cairo_set_line_width(cr, 4);
            // Keeps the text path for the fill, which then covers the inner half of the 4 wide
            // line and leaves a rim of 2 outside the letters.
            cairo_stroke_preserve(cr);
            FillVertical(cr, 8, Hex(0xffffff), 26, Hex(0x90d8ff));
        });
        sheet.SetSequence(i, {{cell, 1}});
    }
    return sheet.Build("TitleMenu.ani", PixelUse::Light);
}

// Nine 16 x 16 chips cut from one 48 x 48 framed panel: corners 0-3, top,
// bottom, left and right edges 4-7, interior 8.
std::vector<GeneratedFile> WindowChips() {
    // At width 64 three chips fit on a shelf, at x = 0, 17 and 34; a fourth would need 51 + 16 =
    // 67.
    SpriteSheet sheet("WindowChip.bmp", 64);
    const auto panel = [](cairo_t* cr) {
        // Inset by half the line width, so the 2 wide border covers 0 to 2 and ends flush with the
        // panel's edge. The inner line at 4.5 likewise fills exactly the pixels from 4 to 5.
        RoundedRect(cr, 1, 1, 46, 46, 9);
        SetColour(cr, Hex(0x16204a));
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0xb8d0ff));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundedRect(cr, 4.5, 4.5, 39, 39, 6);
        SetColour(cr, Hex(0x5a78c0));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    // Chip order: (column, row) of the 3 x 3 panel.
    const int where[9][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 0}, {1, 2}, {0, 1}, {2, 1}, {1, 1}};
    std::vector<AniFrame> frames;
    for (const auto& w : where) {
        const int cx = w[0], cy = w[1];
        // Cells are packed without the sheet's gap, so each paints its own part.
        const uint32_t cell = sheet.AddCell(16, 16, 0, 0, [panel, cx, cy](cairo_t* cr) {
            // Slides the wanted part of the panel to the cell's origin; Build's clip drops the
            // rest. Chip 3 is (2, 2), so the panel moves by -32 both ways and its 32 to 48 corner
            // lands on 0 to 16.
            cairo_translate(cr, -16.0 * cx, -16.0 * cy);
            panel(cr);
        });
        frames.push_back({cell, 1});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("WindowChip.ani", PixelUse::Keyed);
}

// The dialogue window's close button: sequence 24, up at tick 0, pressed at tick 1.
std::vector<GeneratedFile> Button() {
    SpriteSheet sheet("Button.bmp");
    std::vector<uint32_t> cells;
    for (int pressed = 0; pressed < 2; ++pressed) {
        cells.push_back(sheet.AddCell(16, 16, 8, 8, [pressed](cairo_t* cr) {
            Ellipse(cr, 8, 8, 7, 7);
            // The final true keeps the ellipse's path, which the stroke below still needs for the
            // rim.
            FillVertical(cr, 1, pressed ? Hex(0x803030) : Hex(0xff8080), 15,
                         pressed ? Hex(0x401010) : Hex(0xb02020), true);
            SetColour(cr, Hex(0xffe0e0));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // Shifts the cross down and to the right when pressed, while the disc stays put.
            const double o = pressed ? 0.8 : 0;
            cairo_move_to(cr, 5 + o, 5 + o);
            cairo_line_to(cr, 11 + o, 11 + o);
            cairo_move_to(cr, 11 + o, 5 + o);
            cairo_line_to(cr, 5 + o, 11 + o);
            SetColour(cr, Hex(0xffffff));
            cairo_set_line_width(cr, 1.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }));
    }
    sheet.SetSequence(24, {{cells[0], 1}, {cells[1], 1}});
    return sheet.Build("Button.ani", PixelUse::Keyed);
}

// A portrait in a slanted band, shown over the scene at the screen centre.
std::vector<GeneratedFile> CutIn(const CharacterLook& look) {
    SpriteSheet sheet("CutIn_" + look.code + ".bmp");
    // Anchored below its middle: the portrait stands above the dialogue window.
    const uint32_t cell = sheet.AddCell(320, 200, 160, 140, [&look](cairo_t* cr) {
        // Traced anew for each use, since filling, clipping and stroking all consume the path.
        auto band = [cr] {
            cairo_move_to(cr, 40, 10);
            cairo_line_to(cr, 316, 10);
            cairo_line_to(cr, 280, 190);
            cairo_line_to(cr, 4, 190);
            cairo_close_path(cr);
        };
        band();
        FillVertical(cr, 10, Shade(look.body, 1.35), 190, Shade(look.body, 0.45));
        // Limits the clip and the later translate to the band's contents.
        cairo_save(cr);
        band();
        cairo_clip(cr);
        // Speed lines.
        Random random(7);
        for (int i = 0; i < 18; ++i) {
            const double y = random.Range(14, 186);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, 320, y - 30);
            SetColour(cr, Hex(0xffffff), random.Range(0.08, 0.25));
            cairo_set_line_width(cr, random.Range(1, 4));
            cairo_stroke(cr);
        }
        cairo_translate(cr, 170, 96);
        DrawPortrait(cr, look, 110);
        cairo_restore(cr);
        // Traced after the restore: under the clip, the outer half of the 3 wide border would be
        // cut away.
        band();
        SetColour(cr, Hex(0xffffff));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    sheet.SetSequence(0, {{cell, 1}});
    return sheet.Build("CutIn_" + look.code + ".ani", PixelUse::Keyed);
}

// The cut-in's glow, added to the screen behind the portrait: rays of light.
std::vector<GeneratedFile> CutGlow(const CharacterLook& look) {
    SpriteSheet sheet("CutGlow_" + look.code + ".bmp");
    // The anchor lies 40 below the middle (190 against 150), as in CutIn (140 against 100), so
    // both pictures share a centre when drawn at the same point.
    const uint32_t cell = sheet.AddCell(480, 300, 240, 190, [&look](cairo_t* cr) {
        const Rgb light = Shade(look.body, 1.3);
        Glow(cr, 240, 150, 150, light, 0.8);
        Random random(11);
        for (int i = 0; i < 28; ++i) {
            // Rays are about 0.224 radians apart. Even with both neighbours jittered 0.05 towards
            // each other and each 0.035 wide to a side, about 0.054 stays free between them.
            const double a = i * 2 * M_PI / 28 + random.Range(-0.05, 0.05);
            const double len = random.Range(150, 240);
            cairo_move_to(cr, 240, 150);
            // The 0.62 flattens the burst to suit the cell: the longest ray, 240, reaches the side
            // edge but only 148.8 of the 150 available upwards.
            cairo_line_to(cr, 240 + std::cos(a - 0.035) * len, 150 + std::sin(a - 0.035) * len * 0.62);
            cairo_line_to(cr, 240 + std::cos(a + 0.035) * len, 150 + std::sin(a + 0.035) * len * 0.62);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_radial(240, 150, 0, 240, 150, len);
            cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, 0.7);
            cairo_pattern_add_color_stop_rgba(p, 1, light.r, light.g, light.b, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this releases only the one
            // from its creation.
            cairo_pattern_destroy(p);
        }
    });
    sheet.SetSequence(0, {{cell, 1}});
    return sheet.Build("CutGlow_" + look.code + ".ani", PixelUse::Light);
}

} // namespace

std::vector<GeneratedFile> BuildInterfaceAnimations(const Progress& progress) {
    progress("interface: title menu, window chips, close button");
    std::vector<GeneratedFile> files;
    for (auto& f : TitleMenu({"STORY", "ENDLESS BATTLE", "QUIT"}, MenuFont))
        files.push_back(std::move(f));
    for (auto build : {WindowChips, Button})
        for (auto& f : build())
            files.push_back(std::move(f));
    progress("cut-ins for the fifteen characters");
    for (const CharacterLook& look : CharacterLooks()) {
        for (auto& f : CutIn(look))
            files.push_back(std::move(f));
        for (auto& f : CutGlow(look))
            files.push_back(std::move(f));
    }
    return files;
}

// Returns the same file names and sequence order as the English menu, so it takes that menu's
// place and cannot sit beside it under those names.
std::vector<GeneratedFile> BuildJapaneseTitleMenu(const Progress& progress) {
    progress("interface: Japanese title menu");
    return TitleMenu({"ストーリー", "エンドレスバトル", "おわる"}, JapaneseMenuFont);
}

} // namespace torivela::content
