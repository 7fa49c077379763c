// The five battle fields, seen from above, 640 x 500 (drawn 10 px above and
// below the screen so that the field shake never shows an edge): a meadow,
// the market square, the forest floor, the tower top and the festival plaza.
#include "content/pictures/Canvas.h"
#include "content/pictures/Pictures.h"
#include "content/pictures/Scenery.h"

#include <cmath>
#include <functional>

namespace torivela::content {

namespace {

// Paints five pictures with cairo and returns them as named BMP files. Field gives a painter a
// canvas of its own and encodes the result, so no drawing state carries over from one picture to
// the next. The painters cover the whole area first and then work from back to front, so the order
// of their steps decides what hides what. They draw their scatter from one generator with a fixed
// seed, so an added or removed random call shifts the details that follow.
constexpr int W = 640, H = 500;

// Soft blotches of a colour all over the field.
void Mottle(cairo_t* cr, Random& random, int count, Rgb colour, double alpha, double size) {
    for (int i = 0; i < count; ++i) {
        // Radii run from half to one and a half times `size`, so 30 gives 15 to 45.
        const double r = random.Range(size * 0.5, size * 1.5);
        // Without the save and restore, the shift and squash of one blotch would add to those of
        // the next.
        cairo_save(cr);
        // The move comes before the scaling, so positions stay in picture pixels and just the
        // blotch itself is flattened to 70% of its height. Centres may lie 10 pixels outside,
        // which lets blotches run over the edges.
        cairo_translate(cr, random.Range(-10, W + 10), random.Range(-10, H + 10));
        cairo_scale(cr, 1.0, 0.7);
        Glow(cr, 0, 0, r, colour, alpha);
        cairo_restore(cr);
    }
}

void Tiles(cairo_t* cr, double size, Rgb line, double alpha, bool offsetRows) {
    SetColour(cr, line, alpha);
    cairo_set_line_width(cr, 1.5);
    // A size of 40 gives 13 rows, the last starting at 480 and running off the bottom.
    for (int row = 0; row * size < H; ++row) {
        const double y = row * size;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        const double shift = offsetRows && row % 2 ? size / 2 : 0;
        for (double x = shift; x < W; x += size) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + size);
        }
    }
    // All lines form one path with a single stroke, so a translucent colour does not darken where
    // they cross.
    cairo_stroke(cr);
}

void Meadow(cairo_t* cr) {
    Random random(101);
    cairo_rectangle(cr, 0, 0, W, H);
    FillVertical(cr, 0, Hex(0x5aa64a), H, Hex(0x4a9440));
    Mottle(cr, random, 120, Hex(0x7ac45a), 0.35, 30);
    Mottle(cr, random, 80, Hex(0x2f7a34), 0.3, 24);
    // Grass tufts and flowers.
    for (int i = 0; i < 260; ++i) {
        const double x = random.Range(0, W), y = random.Range(0, H);
        SetColour(cr, Hex(0x2e6e2a), 0.7);
        cairo_set_line_width(cr, 1.2);
        // Three blades stand 2 pixels apart at the foot and 3.5 at the tip, so the tuft fans out.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x + k * 2, y);
            cairo_line_to(cr, x + k * 3.5, y - 5);
        }
        cairo_stroke(cr);
    }
    const Rgb petals[] = {Hex(0xffffff), Hex(0xffe050), Hex(0xff8ab0)};
    for (int i = 0; i < 70; ++i) {
        const double x = random.Range(0, W), y = random.Range(0, H);
        // Five petals sit 72 degrees apart around the centre and are filled together; the yellow
        // middle goes on top afterwards.
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            Ellipse(cr, x + std::cos(a) * 2.2, y + std::sin(a) * 2.2, 1.8, 1.8);
        }
        SetColour(cr, petals[i % 3]);
        cairo_fill(cr);
        Ellipse(cr, x, y, 1.3, 1.3);
        SetColour(cr, Hex(0xf0a020));
        cairo_fill(cr);
    }
}

void Market(cairo_t* cr) {
    Random random(202);
    cairo_rectangle(cr, 0, 0, W, H);
    SetColour(cr, Hex(0xc8a47a));
    cairo_fill(cr);
    // Cobbles.
    for (int row = 0; row < H / 16 + 1; ++row) {
        for (int col = 0; col < W / 20 + 2; ++col) {
            const double x = col * 20 + (row % 2) * 10 + random.Range(-2, 2);
            const double y = row * 16 + random.Range(-1.5, 1.5);
            // A cobble of 18 x 14 in a cell of 20 x 16 leaves a narrow joint in the ground colour.
            RoundedRect(cr, x - 9, y - 7, 18, 14, 5);
            SetColour(cr, Mix(Hex(0xd8b890), Hex(0xa88660), random.Unit()));
            // Preserving the path lets the stroke below outline the same shape.
            cairo_fill_preserve(cr);
            SetColour(cr, Hex(0x6a5038), 0.6);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    // A fountain circle in the middle, kept low so characters stay visible.
    Ellipse(cr, 320, 250, 90, 64);
    SetColour(cr, Hex(0xe8dcc8), 0.55);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Coming last, the faint stains tone down cobbles and fountain alike.
    Mottle(cr, random, 40, Hex(0x604830), 0.15, 40);
}

void ForestFloor(cairo_t* cr) {
    Random random(303);
    cairo_rectangle(cr, 0, 0, W, H);
    FillVertical(cr, 0, Hex(0x2e4a2a), H, Hex(0x243e24));
    Mottle(cr, random, 140, Hex(0x4a6a34), 0.35, 28);
    Mottle(cr, random, 80, Hex(0x162a16), 0.4, 30);
    // Fallen leaves.
    for (int i = 0; i < 220; ++i) {
        cairo_save(cr);
        // Moving before rotating turns a leaf about its own centre instead of swinging it around
        // the picture's corner.
        cairo_translate(cr, random.Range(0, W), random.Range(0, H));
        cairo_rotate(cr, random.Range(0, 2 * M_PI));
        Ellipse(cr, 0, 0, 4, 1.8);
        SetColour(cr, Mix(Hex(0xc07a30), Hex(0x8a4a20), random.Unit()), 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Mushrooms and stumps near the edges.
    for (int i = 0; i < 14; ++i) {
        // Odd turns go to the top strip (y 14 to 50) and even ones to the bottom strip (y 450 to
        // 486), which keeps the middle clear.
        const bool top = i % 2;
        const double x = random.Range(10, W - 10);
        const double y = top ? random.Range(14, 50) : random.Range(H - 50, H - 14);
        // The shadow is painted first and 3 pixels lower, so the cap covers its upper part.
        Ellipse(cr, x, y + 3, 7, 2.5);
        SetColour(cr, Hex(0x0a140a), 0.5);
        cairo_fill(cr);
        Ellipse(cr, x, y, 6, 4.5);
        SetColour(cr, i % 3 ? Hex(0xd04030) : Hex(0xe8d8b0));
        cairo_fill(cr);
        Ellipse(cr, x - 1.5, y - 1.2, 1.2, 1);
        SetColour(cr, Hex(0xffffff));
        cairo_fill(cr);
    }
    // Applied after everything else, so it covers the leaves and mushrooms too.
    Vignette(cr, W, H, 0.45);
}

void TowerTop(cairo_t* cr) {
    Random random(404);
    cairo_rectangle(cr, 0, 0, W, H);
    SetColour(cr, Hex(0x8a8494));
    cairo_fill(cr);
    for (int row = 0; row * 40 < H; ++row) {
        for (int col = 0; col * 40 < W; ++col) {
            // Slabs are inset by 1 pixel on all sides. The grid drawn afterwards uses the same
            // spacing of 40, so its lines fall on the joints.
            cairo_rectangle(cr, col * 40 + 1, row * 40 + 1, 38, 38);
            SetColour(cr, Mix(Hex(0x9a94a4), Hex(0x747080), random.Unit()));
            cairo_fill(cr);
        }
    }
    Tiles(cr, 40, Hex(0x3a3644), 0.8, false);
    // A rune circle, faintly glowing.
    for (int ring = 0; ring < 2; ++ring) {
        // The rings have half-axes of 150 x 110 and 126 x 92.
        Ellipse(cr, 320, 250, 150 - ring * 24, 110 - ring * 18);
        SetColour(cr, Hex(0xb080ff), 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        // Twelve lights stand 30 degrees apart on an ellipse of 137 x 101, about midway between
        // the two rings.
        Glow(cr, 320 + std::cos(a) * 137, 250 + std::sin(a) * 101, 7, Hex(0xd0a0ff), 0.6);
    }
    Mottle(cr, random, 50, Hex(0x2a2632), 0.2, 30);
    // Battlements along the edges.
    for (int x = 0; x < W; x += 48) {
        cairo_rectangle(cr, x, 0, 30, 14);
        cairo_rectangle(cr, x, H - 14, 30, 14);
    }
    SetColour(cr, Hex(0x5a5666));
    cairo_fill(cr);
}

void FestivalPlaza(cairo_t* cr) {
    Random random(505);
    cairo_rectangle(cr, 0, 0, W, H);
    SetColour(cr, Hex(0x2a2c52));
    cairo_fill(cr);
    for (int row = 0; row * 32 < H; ++row) {
        // Odd rows start 16 pixels further left, so they need the extra column to reach the right
        // edge.
        for (int col = 0; col * 32 < W + 32; ++col) {
            const double x = col * 32 - (row % 2) * 16;
            cairo_rectangle(cr, x + 1, row * 32 + 1, 30, 30);
            SetColour(cr, Mix(Hex(0x3a3c6a), Hex(0x2a2a50), random.Unit()));
            cairo_fill(cr);
        }
    }
    // Pools of lantern light and confetti.
    for (int i = 0; i < 10; ++i) {
        // Lanterns hang at x = 40, 180, 320, 460 and 600, the first five along the top and the
        // rest along the bottom.
        const double x = i < 5 ? 40 + i * 140 : 40 + (i - 5) * 140;
        const double y = i < 5 ? 24 : H - 24;
        Glow(cr, x, y, 90, Hex(0xff9a50), 0.35);
        Ellipse(cr, x, y, 8, 10);
        SetColour(cr, i % 2 ? Hex(0xff6040) : Hex(0xffc040));
        cairo_fill(cr);
    }
    const Rgb confetti[] = {Hex(0xff5080), Hex(0xffd040), Hex(0x50d0ff), Hex(0x80ff80)};
    for (int i = 0; i < 160; ++i) {
        cairo_save(cr);
        cairo_translate(cr, random.Range(0, W), random.Range(0, H));
        // Half a turn covers all directions, since a rectangle looks the same after 180 degrees.
        cairo_rotate(cr, random.Range(0, M_PI));
        cairo_rectangle(cr, -2, -1, 4, 2);
        SetColour(cr, confetti[i % 4], 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

std::vector<uint8_t> Field(const std::function<void(cairo_t*)>& paint) {
    Canvas canvas(W, H);
    paint(canvas.Cr());
    return canvas.Bmp(PixelUse::Keyed);
}

} // namespace

std::vector<GeneratedFile> BuildBattleFields(const Progress& progress) {
    // Reported once for the whole set, before the painting starts.
    progress("battle fields");
    return {{"batl_01.BMP", Field(Meadow)},
            {"batl_02.BMP", Field(Market)},
            {"batl_03.BMP", Field(ForestFloor)},
            {"batl_04.BMP", Field(TowerTop)},
            {"batl_05.BMP", Field(FestivalPlaza)}};
}

} // namespace torivela::content
