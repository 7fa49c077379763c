// One parametric drawing routine for every character kind: a figure in one
// of four directions and one pose, drawn around its feet at the origin.
#pragma once

#include "content/animations/CharacterLooks.h"

#include <cairo.h>

namespace torivela::content {

enum class Facing { Down = 0, Left = 1, Up = 2, Right = 3 };

struct Pose {
    Facing facing = Facing::Down;
    double step = 0;  // walk cycle -1..1: which leg is forward and how far
    double lift = 0;  // body bob in pixels (up)
    int throwPhase = 0; // 0 none, 1 wind-up (bomb in hand), 2 release, 3 follow-through
    bool hurt = false;
    bool dead = false;
};

// Draws the character with its feet at (0, 0), about 40 px tall at scale 1.
void DrawCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose);

// The character's head and shoulders, front view, centred at (0, 0) with the
// head `size` pixels across (icons and cut-ins).
void DrawPortrait(cairo_t* cr, const CharacterLook& look, double size);

} // namespace torivela::content
