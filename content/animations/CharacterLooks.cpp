// The cast: one row per character kind.
#include "content/animations/CharacterLooks.h"

namespace torivela::content {

// Returns a reference to one constant table that every caller shares. A row's position is its kind
// number: the icon takes row 0, and the character animations walk the rows in order. The rows are
// filled by position, so they must follow the field order of CharacterLook; the four colours have
// one type, and swapping two of them would still compile.
const std::array<CharacterLook, 15>& CharacterLooks() {
    // Built on the first call, which the language makes safe even if several threads arrive
    // together. Reading a row: "ply" has body 0x2f6fd0, accent 0xe23b3b, hair 0x6b3f22 and skin
    // 0xf6d2b0, then scale and girth, both 1.0. The bat's wings use the hair colour.
    static const std::array<CharacterLook, 15> looks = {{
        {"ply", "Vela", Species::Human, Gear::Bandana, Hex(0x2f6fd0), Hex(0xe23b3b), Hex(0x6b3f22),
         Hex(0xf6d2b0), 1.0, 1.0},
        {"nab", "Nabi", Species::Human, Gear::CatEars, Hex(0xf08a24), Hex(0xfff1c9), Hex(0xc0622a),
         Hex(0xf6d2b0), 0.95, 1.0},
        {"sar", "Sara", Species::Human, Gear::Hood, Hex(0x3da64f), Hex(0xd9f2a0), Hex(0x3b2a1a),
         Hex(0xeec39c), 1.0, 0.95},
        {"ama", "Amane", Species::Human, Gear::WitchHat, Hex(0x8550d0), Hex(0xf2d34b), Hex(0x2a2340),
         Hex(0xf6d9c0), 1.0, 0.95},
        {"kre", "Kurei", Species::Human, Gear::Horns, Hex(0xb52f38), Hex(0x2b2b33), Hex(0x1c1c24),
         Hex(0xe8b896), 1.05, 1.05},
        {"rum", "Rumi", Species::Human, Gear::Bow, Hex(0xf07cb0), Hex(0xffffff), Hex(0xe25a95),
         Hex(0xf8dcc8), 0.9, 0.95},
        {"anj", "Anju", Species::Human, Gear::Crown, Hex(0xe5bd2e), Hex(0x7b2fb0), Hex(0xf3e7b0),
         Hex(0xf6d2b0), 1.0, 1.0},
        {"mei", "Mei", Species::Human, Gear::Buns, Hex(0x24aaa8), Hex(0xffd0e0), Hex(0x101820),
         Hex(0xf3d0b4), 0.95, 0.95},
        {"oru", "Oru", Species::Human, Gear::Helmet, Hex(0x8a5a2b), Hex(0xbfc4cc), Hex(0x3a2616),
         Hex(0xd9a27a), 1.12, 1.3},
        {"rio", "Rio", Species::Human, Gear::Cap, Hex(0x4fb0ee), Hex(0xffffff), Hex(0xe0a030),
         Hex(0xf0c8a4), 0.98, 1.0},
        {"ris", "Risu", Species::Human, Gear::Tail, Hex(0x9c7a5e), Hex(0xf1dcc0), Hex(0x7a4e2e),
         Hex(0xf6d2b0), 0.9, 1.0},
        {"mn1", "Jellop", Species::Slime, Gear::None, Hex(0x5ad15a), Hex(0xb8ffb0), Hex(0x2f8a2f),
         Hex(0xffffff), 1.0, 1.0},
        {"mn2", "Flitter", Species::Bat, Gear::None, Hex(0x7a4fb5), Hex(0xd9c4ff), Hex(0x3f2468),
         Hex(0xffe14d), 1.0, 1.0},
        {"mn3", "Clank", Species::Robot, Gear::None, Hex(0x9aa3ad), Hex(0xff8a1f), Hex(0x4a525c),
         Hex(0x6ef2ff), 1.0, 1.0},
        {"mn4", "Wisp", Species::Ghost, Gear::None, Hex(0xd8ecff), Hex(0x8fb8ff), Hex(0x6a86c0),
         Hex(0x203060), 1.0, 1.0},
    }};
    return looks;
}

} // namespace torivela::content
