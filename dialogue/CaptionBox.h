// The caption of a story picture: its description in a dark box with a light
// edge at the top of the screen, drawn while "Captions" is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

class Display;

// Shift-JIS text cut into lines of at most `bytes` bytes: at a space where
// one is near enough, never inside a two-byte character.
std::vector<std::string> CaptionLines(std::string_view text, size_t bytes);

// Draws the shown picture's caption (the narrator's) when captions are on and
// there is one; true when it drew.
bool DrawCaption(Display& display);

} // namespace torivela
