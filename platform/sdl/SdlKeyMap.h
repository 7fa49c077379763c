// Maps SDL scancodes to the game's keyboard scan codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace torivela::sdl {

// The game's scan code for an SDL scancode, 0 when the key has none.
uint8_t ScanCodeFor(SDL_Scancode code);

} // namespace torivela::sdl
