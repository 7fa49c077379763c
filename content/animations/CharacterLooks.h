// The looks of the fifteen character kinds: colours, body, headgear and the
// animation file each is saved as.
#pragma once

#include "content/pictures/Draw.h"

#include <array>
#include <string>

namespace torivela::content {

enum class Species { Human, Slime, Bat, Robot, Ghost };
enum class Gear { None, Bandana, CatEars, Hood, WitchHat, Horns, Bow, Crown, Buns, Helmet, Cap, Tail };

struct CharacterLook {
    std::string code; // file code: "ply", "nab", …
    std::string name; // the story's name for it
    Species species;
    Gear gear;
    Rgb body;   // clothes or body
    Rgb accent; // trim, scarf, gear
    Rgb hair;
    Rgb skin;
    double scale; // overall size, 1 = a 40 px tall character
    double girth; // body width factor
};

// Kinds 0 (the player) to 14, in kind order.
const std::array<CharacterLook, 15>& CharacterLooks();

} // namespace torivela::content
