// Pieces of scenery shared by the title and the story pictures: skies,
// clouds, the floating island, houses, trees, fireworks.
#pragma once

#include "content/pictures/Draw.h"

#include <cairo.h>

namespace torivela::content {

// Fills the whole w x h area with a vertical gradient through three colours.
void Sky(cairo_t* cr, double w, double h, Rgb top, Rgb middle, Rgb bottom);
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed);
void Cloud(cairo_t* cr, double x, double y, double size, Rgb colour, double alpha);
// The island of Torivela floating with its town, centred at (cx, cy).
void FloatingIsland(cairo_t* cr, double cx, double cy, double size, Rgb grass, Rgb rock,
                    bool lit);
void House(cairo_t* cr, double x, double ground, double w, double h, Rgb wall, Rgb roof, bool lit);
void Tree(cairo_t* cr, double x, double ground, double h, Rgb leaves, Rgb trunk);
void Firework(cairo_t* cr, double x, double y, double radius, Rgb colour, uint32_t seed);
// A dark vignette around the edges.
void Vignette(cairo_t* cr, double w, double h, double strength);

} // namespace torivela::content
