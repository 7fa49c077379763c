// The story's scene pictures, 640 x 480: the island at dawn, the workshop,
// the market, the forest at night, the storm tower and the festival.
#include "content/pictures/Canvas.h"
#include "content/pictures/Pictures.h"
#include "content/pictures/Scenery.h"

#include <cmath>

namespace torivela::content {

namespace {

// Each call paints over the ones before, so the order is the depth: sky, sun, clouds, then the
// islands. The same holds for the other scenes.
std::vector<uint8_t> Island() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    Sky(cr, 640, 480, Hex(0x3a5ab0), Hex(0xf0a8a0), Hex(0xffd8a0));
    Glow(cr, 470, 330, 200, Hex(0xfff0c0), 0.8);
    Cloud(cr, 120, 120, 80, Hex(0xffffff), 0.8);
    Cloud(cr, 520, 90, 60, Hex(0xffffff), 0.7);
    Cloud(cr, 300, 420, 120, Hex(0xffe8f0), 0.7);
    // With a half width of 210 the rock's tip would lie at y = 512, so the picture's lower edge
    // cuts it off.
    FloatingIsland(cr, 300, 250, 210, Hex(0x5ab85a), Hex(0x8a7a6a), false);
    FloatingIsland(cr, 570, 330, 50, Hex(0x5ab85a), Hex(0x8a7a6a), false);
    // The opaque sky covers the whole canvas, so no pixel is left transparent, and the darkest
    // ones come out as dark grey.
    return canvas.Bmp(PixelUse::Keyed);
}

std::vector<uint8_t> Workshop() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    // Three browns turn the sky gradient into the back wall; the floor then covers it from y = 360
    // down.
    Sky(cr, 640, 480, Hex(0x5a3a28), Hex(0x7a5038), Hex(0x3a2418));
    // Floor boards.
    cairo_rectangle(cr, 0, 360, 640, 120);
    FillVertical(cr, 360, Hex(0x9a6a40), 480, Hex(0x5a3a22));
    for (int i = 0; i < 12; ++i) {
        // The seams are 20 px apart at the wall and 110 px apart at the front edge, which gives
        // the floor its perspective. Seam 6 is vertical at x = 320, and the outer ones run off the
        // canvas: seam 0 goes from 200 to -340.
        cairo_move_to(cr, 320 + (i - 6) * 20, 360);
        cairo_line_to(cr, 320 + (i - 6) * 110, 480);
        SetColour(cr, Hex(0x3a2414), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A window onto the morning sky.
    RoundedRect(cr, 380, 70, 180, 150, 6);
    FillVertical(cr, 70, Hex(0x8ac0ff), 220, Hex(0xffe0b0));
    Cloud(cr, 450, 130, 30, Hex(0xffffff), 0.9);
    // The bars cross at (470, 145), the middle of the window. They come after the cloud so that it
    // stays behind them.
    cairo_rectangle(cr, 466, 70, 8, 150);
    cairo_rectangle(cr, 380, 141, 180, 8);
    SetColour(cr, Hex(0x4a2e1c));
    cairo_fill(cr);
    // Shelves of fireworks.
    Random random(3);
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Shelves are 80 px apart. With items 40 px high and boards 10 px thick, 30 px stay free
        // above each tube.
        const double y = 130 + shelf * 80;
        cairo_rectangle(cr, 40, y, 280, 10);
        SetColour(cr, Hex(0x6a4228));
        cairo_fill(cr);
        for (int k = 0; k < 8; ++k) {
            const double x = 56 + k * 33;
            // One colour is drawn for every item, round ones included, so changing which items are
            // round leaves the other colours as they are.
            const Rgb c = Mix(Hex(0xe04040), Hex(0x40a0e0), random.Unit());
            // Items 0, 3 and 6 are round shells, the other five are tubes.
            if (k % 3 == 0) {
                Ellipse(cr, x, y - 12, 11, 11);
                SetColour(cr, Hex(0x2a3040));
                cairo_fill(cr);
                Ellipse(cr, x - 3, y - 15, 3, 3);
                SetColour(cr, Hex(0x8090b0));
                cairo_fill(cr);
            } else {
                RoundedRect(cr, x - 8, y - 40, 16, 40, 3);
                FillVertical(cr, y - 40, Shade(c, 1.3), y, Shade(c, 0.7));
                cairo_rectangle(cr, x - 8, y - 30, 16, 4);
                SetColour(cr, Hex(0xffe070));
                cairo_fill(cr);
            }
        }
    }
    // The lamp.
    Glow(cr, 180, 40, 220, Hex(0xffc060), 0.45);
    Ellipse(cr, 180, 40, 16, 12);
    SetColour(cr, Hex(0xfff0b0));
    cairo_fill(cr);
    // Work table.
    cairo_rectangle(cr, 360, 300, 240, 16);
    SetColour(cr, Hex(0x7a4a2a));
    cairo_fill(cr);
    cairo_rectangle(cr, 370, 316, 12, 70);
    cairo_rectangle(cr, 578, 316, 12, 70);
    // The legs take the table top's colour, because a fill leaves the source in place.
    cairo_fill(cr);
    Glow(cr, 480, 290, 40, Hex(0xfff0a0), 0.9); // the star's spark on the table
    // Comes last so that it darkens the corners of everything drawn so far.
    Vignette(cr, 640, 480, 0.55);
    return canvas.Bmp(PixelUse::Keyed);
}

std::vector<uint8_t> Market() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    Sky(cr, 640, 480, Hex(0x5aa0e8), Hex(0xa8d4ff), Hex(0xe8f0ff));
    Cloud(cr, 500, 70, 60, Hex(0xffffff), 0.9);
    // The street begins at y = 380, the same height that the houses below use as their ground.
    cairo_rectangle(cr, 0, 380, 640, 100);
    FillVertical(cr, 380, Hex(0xc8b49a), 480, Hex(0x8a7660));
    Random random(21);
    for (int i = 0; i < 70; ++i) {
        Ellipse(cr, random.Range(0, 640), random.Range(385, 480), random.Range(8, 16),
                random.Range(3, 6));
        SetColour(cr, Hex(0x6a5a48), 0.35);
        cairo_fill(cr);
    }
    const Rgb awnings[] = {Hex(0xe04848), Hex(0x48a0e0), Hex(0xf0c040), Hex(0x50b860)};
    for (int i = 0; i < 5; ++i) {
        // Stalls are 120 px wide and start every 140 px from -20, so the first and the last are
        // cut by the picture's edges.
        const double x = -20 + i * 140;
        const Rgb wall = Mix(Hex(0xf4e4c8), Hex(0xe0c0a0), random.Unit());
        House(cr, x, 380, 120, 170 + random.Range(-20, 30), wall, Hex(0x8a4a3a), false);
        // Striped awning over the stall.
        for (int s = 0; s < 6; ++s) {
            // Each stripe is 20 px wide and leans 4 px to the right. Neighbours share an edge, so
            // the six close up into one awning.
            cairo_move_to(cr, x + s * 20, 300);
            cairo_line_to(cr, x + s * 20 + 20, 300);
            cairo_line_to(cr, x + s * 20 + 24, 330);
            cairo_line_to(cr, x + s * 20 + 4, 330);
            cairo_close_path(cr);
            // The index wraps, so the fifth stall has the first one's colour again.
            SetColour(cr, s % 2 ? Hex(0xffffff) : awnings[i % 4]);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x + 6, 350, 110, 30);
        SetColour(cr, Hex(0x8a5a34));
        cairo_fill(cr);
        for (int f = 0; f < 5; ++f) {
            // The fruit is centred 2 px above the counter's top edge at 350 and drawn after it, so
            // it overlaps the front a little.
            Ellipse(cr, x + 20 + f * 20, 348, 7, 6);
            SetColour(cr, Mix(Hex(0xff6040), Hex(0xffd040), random.Unit()));
            cairo_fill(cr);
        }
    }
    // Bunting.
    for (int line = 0; line < 2; ++line) {
        const double y0 = 60 + line * 50;
        for (int k = 0; k < 16; ++k) {
            const double x = k * 42;
            // The line number shifts the wave so that the two strings do not swing alike. Flags
            // hang 22 px and swing 8 px either way, which fits in the 50 px between the strings.
            const double y = y0 + std::sin(k * 0.7 + line) * 8;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 30, y + 2);
            cairo_line_to(cr, x + 15, y + 22);
            cairo_close_path(cr);
            SetColour(cr, awnings[(k + line) % 4]);
            cairo_fill(cr);
        }
    }
    return canvas.Bmp(PixelUse::Keyed);
}

std::vector<uint8_t> Forest() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    Sky(cr, 640, 480, Hex(0x060a20), Hex(0x10204a), Hex(0x0a1a20));
    // Only the upper 200 px get stars; the trees cover much of what lies below.
    Stars(cr, 640, 200, 70, 13);
    Glow(cr, 500, 90, 90, Hex(0xd0e0ff), 0.5);
    Ellipse(cr, 500, 90, 30, 30);
    SetColour(cr, Hex(0xf0f4ff));
    cairo_fill(cr);
    Random random(17);
    for (int layer = 0; layer < 3; ++layer) {
        // Dividing by 2.0 gives 0, 0.5 and 1; whole-number division would give the middle layer
        // the first one's colour.
        const Rgb leaves = Mix(Hex(0x10283a), Hex(0x1e4a30), layer / 2.0);
        for (int i = 0; i < 9; ++i) {
            const double x = random.Range(-20, 660);
            // Later layers stand 50 px lower and are 60 px taller, so they look nearer and cover
            // the earlier ones.
            Tree(cr, x, 360 + layer * 50, 200 + layer * 60, leaves, Shade(leaves, 0.6));
        }
    }
    // The path is 20 px wide at the far end and 160 px at the lower edge. It lies over the trees
    // and lets them show through slightly.
    cairo_move_to(cr, 260, 480);
    cairo_curve_to(cr, 300, 420, 340, 400, 330, 360);
    cairo_line_to(cr, 350, 360);
    cairo_curve_to(cr, 380, 410, 420, 440, 420, 480);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x3a3424), 0.8);
    cairo_fill(cr);
    for (int i = 0; i < 40; ++i)
        Glow(cr, random.Range(0, 640), random.Range(180, 470), random.Range(3, 7),
             Hex(0xd8ff70), random.Range(0.5, 1.0));
    Vignette(cr, 640, 480, 0.5);
    return canvas.Bmp(PixelUse::Keyed);
}

std::vector<uint8_t> Tower() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    Sky(cr, 640, 480, Hex(0x1a1428), Hex(0x4a3a5a), Hex(0x2a2a3a));
    // Each cloud is almost 250 px wide but they start only 110 px apart, so they merge into one
    // ceiling.
    for (int i = 0; i < 6; ++i)
        Cloud(cr, 60 + i * 110, 60 + (i % 2) * 30, 90, Hex(0x2a2238), 0.9);
    // Lightning.
    cairo_move_to(cr, 120, 40);
    const double bolt[][2] = {{100, 120}, {125, 125}, {90, 220}, {112, 222}, {70, 330}};
    for (const auto& p : bolt)
        cairo_line_to(cr, p[0], p[1]);
    SetColour(cr, Hex(0xe0e8ff));
    cairo_set_line_width(cr, 3);
    // The bolt is left open: closing it would draw a line from its tip back to the top.
    cairo_stroke(cr);
    Glow(cr, 100, 180, 120, Hex(0xa0b0ff), 0.35);
    // The tower.
    cairo_move_to(cr, 280, 480);
    cairo_line_to(cr, 300, 110);
    cairo_line_to(cr, 420, 110);
    cairo_line_to(cr, 440, 480);
    cairo_close_path(cr);
    FillVertical(cr, 110, Hex(0x8a8498), 480, Hex(0x3a3644));
    for (int row = 0; row < 18; ++row) {
        const double y = 120 + row * 20;
        cairo_move_to(cr, 298 - row * 1.1, y);
        // The ends move out by 1.1 px a row because the walls spread by about that much every 20
        // px.
        cairo_line_to(cr, 422 + row * 1.1, y);
        SetColour(cr, Hex(0x2a2632), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 5; ++k) { // battlements
        // The blocks reach down to 112, 2 px into the wall that starts at 110, so no gap shows
        // between them.
        cairo_rectangle(cr, 296 + k * 26, 92, 16, 20);
        SetColour(cr, Hex(0x8a8498));
        cairo_fill(cr);
    }
    RoundedRect(cr, 345, 200, 30, 44, 14);
    SetColour(cr, Hex(0xffd860));
    cairo_fill(cr);
    Glow(cr, 360, 222, 70, Hex(0xffd860), 0.5);
    Glow(cr, 360, 70, 50, Hex(0xff5050), 0.6); // the stolen star's red glow
    // The ground comes after the tower and hides its foot along with the lowest stone line.
    cairo_rectangle(cr, 0, 440, 640, 40);
    SetColour(cr, Hex(0x181420));
    cairo_fill(cr);
    Vignette(cr, 640, 480, 0.5);
    return canvas.Bmp(PixelUse::Keyed);
}

std::vector<uint8_t> Festival() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    Sky(cr, 640, 480, Hex(0x050818), Hex(0x101a48), Hex(0x2a2050));
    Stars(cr, 640, 300, 80, 31);
    // Each firework has its own seed; with a shared one they would all have the same rays at
    // different sizes.
    Firework(cr, 140, 120, 80, Hex(0xff5080), 4);
    Firework(cr, 330, 80, 100, Hex(0xffd040), 5);
    Firework(cr, 520, 140, 85, Hex(0x50d0ff), 6);
    Firework(cr, 450, 260, 45, Hex(0x80ff80), 7);
    Random random(41);
    for (int i = 0; i < 9; ++i) {
        const double x = -10 + i * 75;
        // Houses stand on the lower edge of the picture, 75 px apart and 70 px wide, which leaves
        // narrow gaps of sky.
        House(cr, x, 480, 70, random.Range(80, 140), Hex(0x2a2848), Hex(0x1a1830), true);
    }
    // A string of lanterns.
    for (int k = 0; k < 14; ++k) {
        const double x = 20 + k * 46;
        // The angle runs from 0 to 5.85, just short of a full turn, so the string dips once and
        // rises once, by up to 14 px.
        const double y = 300 + std::sin(k * 0.45) * 14;
        Glow(cr, x, y, 20, Hex(0xff9040), 0.5);
        Ellipse(cr, x, y, 7, 9);
        SetColour(cr, k % 2 ? Hex(0xff6040) : Hex(0xffc040));
        cairo_fill(cr);
    }
    return canvas.Bmp(PixelUse::Keyed);
}

} // namespace

std::vector<GeneratedFile> BuildStoryPictures(const Progress& progress) {
    progress("story pictures");
    // The list is evaluated from left to right, so the scenes are drawn one after another, each on
    // a canvas of its own. Progress is reported once, before the first. Each file is 54 + 1920 *
    // 480 = 921654 bytes.
    return {{"ev_island.bmp", Island()},   {"ev_workshop.bmp", Workshop()},
            {"ev_market.bmp", Market()},   {"ev_forest.bmp", Forest()},
            {"ev_tower.bmp", Tower()},     {"ev_festival.bmp", Festival()}};
}

} // namespace torivela::content
