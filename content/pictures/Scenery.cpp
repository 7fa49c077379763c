// Scenery drawing.
#include "content/pictures/Scenery.h"

#include <cmath>

namespace torivela::content {

void Sky(cairo_t* cr, double w, double h, Rgb top, Rgb middle, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    // The middle colour sits a little below half height, which leaves the lower blend slightly
    // shorter.
    cairo_pattern_add_color_stop_rgb(p, 0.55, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Each star takes four numbers in a fixed order: x, y, size, brightness. A different count
        // with the same seed therefore keeps the earlier stars where they were.
        const double x = random.Range(0, w), y = random.Range(0, h);
        const double r = random.Range(0.4, 1.4);
        Glow(cr, x, y, r * 2.5, Hex(0xffffff), random.Range(0.4, 1.0));
    }
}

void Cloud(cairo_t* cr, double x, double y, double size, Rgb colour, double alpha) {
    // Offset x, offset y and radius of each puff, in units of `size`. Together they reach from 1.4
    // sizes left of x to 1.35 right of it.
    const double parts[][3] = {{-0.9, 0.15, 0.5}, {-0.4, -0.15, 0.65}, {0.2, -0.25, 0.75},
                               {0.8, 0.05, 0.55}, {0.1, 0.2, 0.6}};
    // The puffs are drawn opaque into a group, and `alpha` is applied once when the group is
    // painted, so the cloud fades as a single shape.
    cairo_push_group(cr);
    for (const auto& p : parts)
        Ellipse(cr, x + p[0] * size, y + p[1] * size, p[2] * size, p[2] * size * 0.62);
    SetColour(cr, colour);
    cairo_fill(cr);
    // This also brings back the state saved by the push. The group stays behind as the source, so
    // the next shape needs its own colour.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void House(cairo_t* cr, double x, double ground, double w, double h, Rgb wall, Rgb roof,
           bool lit) {
    // `x` is the left wall, not the middle, and `h` is the wall alone. The roof adds 0.55 w: a
    // house 120 wide and 170 high reaches 236 above the ground.
    cairo_rectangle(cr, x, ground - h, w, h);
    SetColour(cr, wall);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(wall, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The eaves stand out by 12% of the width on both sides.
    cairo_move_to(cr, x - w * 0.12, ground - h);
    cairo_line_to(cr, x + w / 2, ground - h - w * 0.55);
    cairo_line_to(cr, x + w * 1.12, ground - h);
    cairo_close_path(cr);
    SetColour(cr, roof);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(roof, 0.4));
    cairo_stroke(cr);
    const double win = w * 0.22;
    for (int i = 0; i < 2; ++i) {
        // The windows cover 16% to 38% and 62% to 84% of the width, which leaves equal margins at
        // both walls.
        const double wx = x + w * (i ? 0.62 : 0.16);
        cairo_rectangle(cr, wx, ground - h * 0.7, win, win);
        SetColour(cr, lit ? Hex(0xffd870) : Shade(wall, 0.55));
        cairo_fill(cr);
        // Comes after the window's fill so that the light spills over the wall around it.
        if (lit) Glow(cr, wx + win / 2, ground - h * 0.7 + win / 2, win * 1.6, Hex(0xffc050), 0.35);
    }
}

void Tree(cairo_t* cr, double x, double ground, double h, Rgb leaves, Rgb trunk) {
    // `x` is the middle of the trunk. The trunk rises to 0.45 h while the leaves begin at about
    // 0.3 h, so its top end is hidden.
    cairo_rectangle(cr, x - h * 0.06, ground - h * 0.45, h * 0.12, h * 0.45);
    SetColour(cr, trunk);
    cairo_fill(cr);
    // The top blob ends at 0.85 + 0.22 * 0.9 = 1.048 h, so a tree stands slightly taller than `h`.
    const double blobs[][3] = {{0, -0.62, 0.3}, {-0.18, -0.5, 0.22}, {0.18, -0.5, 0.22},
                               {0, -0.85, 0.22}};
    for (const auto& b : blobs) {
        Ellipse(cr, x + b[0] * h, ground + b[1] * h, b[2] * h, b[2] * h * 0.9);
        SetColour(cr, leaves);
        cairo_fill(cr);
    }
    Ellipse(cr, x - h * 0.08, ground - h * 0.78, h * 0.1, h * 0.07);
    SetColour(cr, Shade(leaves, 1.25));
    cairo_fill(cr);
}

void FloatingIsland(cairo_t* cr, double cx, double cy, double s, Rgb grass, Rgb rock, bool lit) {
    // Rock underside: a jagged cone.
    cairo_move_to(cr, cx - s, cy);
    // Everything scales with `s`, the half width of the island. (cx, cy) is the middle of the
    // grass, not of the whole: the rock hangs 1.25 s below it, while the grass rises just 0.16 s
    // above.
    const double points[][2] = {{-0.8, 0.35}, {-0.55, 0.5}, {-0.35, 0.85}, {-0.1, 0.95},
                                {0.05, 1.25}, {0.2, 0.9},   {0.45, 0.6},   {0.7, 0.42}};
    for (const auto& p : points)
        cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
    cairo_line_to(cr, cx + s, cy);
    cairo_close_path(cr);
    FillVertical(cr, cy, rock, cy + 1.2 * s, Shade(rock, 0.35));
    // Waterfalls.
    for (double fx : {-0.62, 0.55}) {
        // Drawn before the grass, whose front edge then hides the upper end and makes the water
        // seem to spill from under it.
        cairo_rectangle(cr, cx + fx * s, cy, s * 0.05, s * 0.9);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy, 0, cy + s * 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.92, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.92, 1, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Grass top.
    Ellipse(cr, cx, cy, s, s * 0.16);
    FillVertical(cr, cy - s * 0.16, Shade(grass, 1.2), cy + s * 0.16, Shade(grass, 0.7));
    // The town.
    Random random(99);
    // The town has its own sequence, so drawing an island takes no numbers from a caller's. The
    // seven houses start at -0.6 s and stand 0.17 s apart, the last at 0.42 s.
    for (int i = 0; i < 7; ++i) {
        const double hx = cx - s * 0.6 + i * s * 0.17;
        const double hw = s * random.Range(0.08, 0.12);
        House(cr, hx, cy + s * 0.02, hw, hw * random.Range(0.8, 1.3),
              Mix(Hex(0xf0e0c0), Hex(0xd8b890), random.Unit()),
              i % 2 ? Hex(0xc04a3a) : Hex(0x3a6ac0), lit);
    }
    // The festival tower with its star.
    cairo_rectangle(cr, cx + s * 0.05, cy - s * 0.55, s * 0.08, s * 0.56);
    SetColour(cr, Hex(0xe8dcc8));
    cairo_fill(cr);
    // 0.09 s is the middle of the tower, which begins at 0.05 s and is 0.08 s wide.
    Glow(cr, cx + s * 0.09, cy - s * 0.6, s * 0.14, Hex(0xfff0a0), 0.9);
    Tree(cr, cx - s * 0.8, cy, s * 0.22, Shade(grass, 0.8), Hex(0x5a3a22));
    Tree(cr, cx + s * 0.78, cy, s * 0.26, Shade(grass, 0.7), Hex(0x5a3a22));
}

void Firework(cairo_t* cr, double x, double y, double radius, Rgb colour, uint32_t seed) {
    Random random(seed);
    Glow(cr, x, y, radius * 0.5, colour, 0.35);
    const int rays = 36;
    for (int i = 0; i < rays; ++i) {
        // Rays lie 10 degrees apart and the jitter is at most about 2.3 degrees either way, so
        // neighbours cannot swap places.
        const double a = i * 2 * M_PI / rays + random.Range(-0.04, 0.04);
        const double r = radius * random.Range(0.75, 1.0);
        for (int k = 1; k <= 5; ++k) {
            // `t` runs from 0.2 near the centre to 1 at the tip. Sparks grow from 1.5 to 2.7 px,
            // turn from nearly white to the full colour and fade from 0.9 to 0.5. The sag grows
            // with t squared: at radius 100 it is 0.6 px for the first spark and 15 px for the
            // last.
            const double t = k / 5.0;
            Glow(cr, x + std::cos(a) * r * t, y + std::sin(a) * r * t + t * t * radius * 0.15,
                 1.2 + 1.5 * t, Mix(Hex(0xffffff), colour, t), 1.0 - 0.1 * k);
        }
    }
}

void Vignette(cairo_t* cr, double w, double h, double strength) {
    // For 640 x 480 the middle stays clear out to 168 px and full strength would come at 480 px. A
    // corner is 400 px away, so it gets about 74% of `strength`.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2, h / 2, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    // Paints everything inside the current clip; `w` and `h` only place the gradient.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

} // namespace torivela::content
