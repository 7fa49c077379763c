// The game's keyboard scan codes for the browser's physical key names
// (KeyboardEvent.code), the same keys the SDL backend maps.
#pragma once

#include <cstdint>
#include <string_view>

namespace torivela::web {

// The scan code for `code` (e.g. "KeyA", "ArrowLeft"), or 0 for a key the game has none for.
uint8_t ScanCodeForKeyCode(std::string_view code);

} // namespace torivela::web
