// Battle effects and HUD sprites. Effects shown with the Add blend are light
// on black; the shadow, shown with Subtract, is the darkness to take away.
#include "content/animations/Animations.h"
#include "content/animations/CharacterArt.h"
#include "content/animations/SpriteSheet.h"
#include "content/pictures/Draw.h"

#include <cmath>
#include <string>

namespace torivela::content {

namespace {

// Each builder draws its cells into a sprite sheet, lists them with their durations as sequence 0
// and returns what Build makes of the sheet. Most of the moving effects are computed from a
// progress value t that runs from 0 to 1 over the frames. Blended effects are built as
// PixelUse::Light, solid sprites as PixelUse::Keyed. BuildEffectAnimations calls the builders in a
// fixed order and joins their files into one list.
constexpr const char* DigitFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<GeneratedFile> Smoke() {
    SpriteSheet sheet("Smoke.bmp");
    std::vector<AniFrame> frames;
    constexpr int Count = 8;
    for (int i = 0; i < Count; ++i) {
        // Dividing by Count - 1 makes the last frame reach exactly 1. The puff then grows from
        // radius 7 to 15, inside the 16 available around the centre, while its opacity falls from
        // 1 to 0.25.
        const double t = i / double(Count - 1);
        const uint32_t cell = sheet.AddCell(32, 32, 16, 16, [t](cairo_t* cr) {
            const double r = 7 + t * 8;
            const double a = 1.0 - t * 0.75;
            Glow(cr, 16, 16, r, Mix(Hex(0xfff8e8), Hex(0xa09888), t), a);
            Glow(cr, 14, 14, r * 0.6, Hex(0xffffff), a * 0.6);
        });
        frames.push_back({cell, 3});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Smoke.ani", PixelUse::Light);
}

std::vector<GeneratedFile> Ripple() {
    SpriteSheet sheet("Ripple.bmp");
    std::vector<AniFrame> frames;
    constexpr int Count = 6;
    for (int i = 0; i < Count; ++i) {
        const double t = i / double(Count - 1);
        const uint32_t cell = sheet.AddCell(64, 28, 32, 14, [t](cairo_t* cr) {
            Ellipse(cr, 32, 14, 8 + t * 22, 3 + t * 9);
            SetColour(cr, Hex(0xc0e0ff), 1 - t * 0.8);
            cairo_set_line_width(cr, 2.5 - t);
            cairo_stroke(cr);
        });
        frames.push_back({cell, 3});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Ripple.ani", PixelUse::Light);
}

std::vector<GeneratedFile> Shadow() {
    SpriteSheet sheet("Shadow.bmp");
    const uint32_t cell = sheet.AddCell(32, 12, 16, 6, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 16, 6);
        // Scaling after the move flattens the glow about the cell's centre: radius 15 becomes 5.4
        // in height, which fits the 12 rows.
        cairo_scale(cr, 1.0, 0.36);
        Glow(cr, 0, 0, 15, Hex(0x707070), 1.0);
        cairo_restore(cr);
    });
    sheet.SetSequence(0, {{cell, 1}});
    return sheet.Build("Shadow.ani", PixelUse::Light);
}

std::vector<GeneratedFile> Spark() {
    SpriteSheet sheet("Spark.bmp");
    std::vector<AniFrame> frames;
    constexpr int Count = 8;
    for (int i = 0; i < Count; ++i) {
        const double t = i / double(Count - 1);
        const uint32_t cell = sheet.AddCell(12, 12, 6, 6, [t](cairo_t* cr) {
            // Two blends meet at the middle colour, each with t stretched to its own 0 to 1.
            // Frames 0 to 3 (t up to 3/7) use the first, frames 4 to 7 the second.
            const Rgb hot = t < 0.5 ? Mix(Hex(0xffffff), Hex(0xffd040), t * 2)
                                    : Mix(Hex(0xffd040), Hex(0x802000), (t - 0.5) * 2);
            Glow(cr, 6, 6, 5.5 - t * 2.5, hot, 1.0);
            Glow(cr, 6, 6, 2.0 - t, Hex(0xffffff), 1 - t);
        });
        frames.push_back({cell, 1});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Spark.ani", PixelUse::Light);
}

std::vector<GeneratedFile> Explosion() {
    SpriteSheet sheet("Explosion.bmp", 520);
    std::vector<AniFrame> frames;
    constexpr int Count = 10;
    for (int i = 0; i < Count; ++i) {
        const double t = i / double(Count - 1);
        const uint32_t cell = sheet.AddCell(128, 128, 64, 72, [t, i](cairo_t* cr) {
            // The blast is full size at t = 1/3, frame 3, and the fade starts just after, at 0.35:
            // frame 4 is at about 0.85 and the last frame at 0.
            const double grow = std::min(1.0, t * 3);
            const double fade = t < 0.35 ? 1.0 : 1 - (t - 0.35) / 0.65;
            Glow(cr, 64, 64, 20 + grow * 42, Hex(0xff6a10), fade);
            Glow(cr, 64, 62, 12 + grow * 28, Hex(0xffc040), fade);
            Glow(cr, 64, 60, 6 + grow * 14 * (1 - t), Hex(0xffffff), fade);
            // A ring of flame blobs that spreads and cools.
            Random random(1234 + i);
            // The seed above depends on the frame alone, so a frame's blobs do not depend on which
            // cells were drawn before it. The blobs stand 36 degrees apart, each shifted by up to
            // 0.2 radians.
            for (int k = 0; k < 10; ++k) {
                const double angle = k * 2 * M_PI / 10 + random.Range(-0.2, 0.2);
                const double dist = (10 + grow * 36) * random.Range(0.8, 1.1);
                Glow(cr, 64 + std::cos(angle) * dist, 64 + std::sin(angle) * dist * 0.8,
                     8 + grow * 6, Mix(Hex(0xffa020), Hex(0x902010), t), fade * 0.9);
            }
        });
        frames.push_back({cell, 3});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Explosion.ani", PixelUse::Light);
}

std::vector<GeneratedFile> Bomb() {
    SpriteSheet sheet("Bomb.bmp");
    std::vector<AniFrame> frames;
    for (int i = 0; i < 4; ++i) {
        const uint32_t cell = sheet.AddCell(24, 26, 12, 23, [i](cairo_t* cr) {
            Ellipse(cr, 12, 15, 8, 8);
            // The inner circle is off-centre, up and to the left, which puts the highlight there.
            // cairo_set_source takes its own reference, so the pattern can be destroyed as soon as
            // the fill is done.
            cairo_pattern_t* p = cairo_pattern_create_radial(9, 12, 1, 12, 15, 9);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.6, 0.75);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.11, 0.18);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColour(cr, Hex(0x06060c));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_rectangle(cr, 10, 5.5, 4, 3);
            SetColour(cr, Hex(0x50586a));
            cairo_fill(cr);
            cairo_move_to(cr, 12, 6);
            cairo_curve_to(cr, 13, 3, 16, 4, 17, 2.5);
            SetColour(cr, Hex(0xc8b080));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            // Odd and even frames alternate between two spark sizes, 3.5 and 2.7 for the outer
            // glow.
            const double flicker = (i % 2) ? 3.0 : 2.2;
            Glow(cr, 17.5, 2.5, flicker + 0.5, Hex(0xffa020), 1.0);
            Glow(cr, 17.5, 2.5, flicker * 0.5, Hex(0xffffc0), 1.0);
        });
        frames.push_back({cell, 3});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Bomb.ani", PixelUse::Keyed);
}

std::vector<GeneratedFile> Number() {
    SpriteSheet sheet("Number.bmp");
    FontFace font(DigitFont);
    std::vector<AniFrame> frames;
    for (int digit = 0; digit < 10; ++digit) {
        // The font is captured by reference and lives until Build has returned, so the cells may
        // be drawn at any point before that.
        const uint32_t cell = sheet.AddCell(20, 26, 10, 13, [&font, digit](cairo_t* cr) {
            font.Use(cr, 24);
            OutlinedText(cr, std::to_string(digit), 10, 22, 24, Hex(0xffffff), Hex(0xffb040),
                         Hex(0x401000), 1.6);
        });
        // Digits are added in order, so the frame index is the digit: frame 7 shows 7.
        frames.push_back({cell, 1});
    }
    sheet.SetSequence(0, frames);
    return sheet.Build("Number.ani", PixelUse::Keyed);
}

std::vector<GeneratedFile> Arrow() {
    SpriteSheet sheet("Arrow.bmp");
    const uint32_t cell = sheet.AddCell(24, 22, 12, 21, [](cairo_t* cr) {
        cairo_move_to(cr, 2, 3);
        cairo_line_to(cr, 22, 3);
        cairo_line_to(cr, 12, 20);
        cairo_close_path(cr);
        FillVertical(cr, 3, Hex(0xfff480), 20, Hex(0xff9010), true);
        SetColour(cr, Hex(0x603000));
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
    sheet.SetSequence(0, {{cell, 1}});
    return sheet.Build("Arrow.ani", PixelUse::Keyed);
}

std::vector<GeneratedFile> Icon() {
    SpriteSheet sheet("Icon.bmp");
    const uint32_t cell = sheet.AddCell(32, 32, 16, 16, [](cairo_t* cr) {
        RoundedRect(cr, 1, 1, 30, 30, 5);
        FillVertical(cr, 1, Hex(0x3a5ea8), 31, Hex(0x142650), true);
        SetColour(cr, Hex(0xd0e0ff));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_save(cr);
        // DrawPortrait draws the whole figure, whose feet would be at y = 47 here, below the 32
        // rows of the cell. This clip cuts it off inside the frame.
        RoundedRect(cr, 2, 2, 28, 28, 4);
        cairo_clip(cr);
        cairo_translate(cr, 16, 17);
        DrawPortrait(cr, CharacterLooks()[0], 22);
        cairo_restore(cr);
    });
    sheet.SetSequence(0, {{cell, 1}});
    return sheet.Build("Icon.ani", PixelUse::Keyed);
}

} // namespace

std::vector<GeneratedFile> BuildEffectAnimations(const Progress& progress) {
    progress("effects: smoke, ripple, shadow, spark, explosion, bomb");
    std::vector<GeneratedFile> files;
    // The builders share one signature, which lets this list hold them as plain function pointers;
    // its order is the order of the returned files.
    for (auto build : {Smoke, Ripple, Shadow, Spark, Explosion, Bomb, Number, Arrow, Icon})
        for (auto& f : build())
            files.push_back(std::move(f));
    progress("HUD sprites: digits, arrow, icon");
    return files;
}

} // namespace torivela::content
