// A model of how the dialogue window lays out message text: two-byte cells,
// the in-line control codes and the line-breaking rules of the game's message
// layout. The compiler uses it to find where the game will break a line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace torivela::tools {

// Width of the script window's body text in pixels (window width 576 - 32).
inline constexpr int DialogueWrapWidth = 544;
// The body text's place below the window's top edge, with and without a name.
inline constexpr int DialogueTopWithName = 44;
inline constexpr int DialogueTopWithoutName = 20;
inline constexpr int DialogueWindowHeight = 128;

struct LaidOutCell {
    size_t pos;   // byte position of the cell in the text
    int line;     // line number from 0
    int y;        // top of the line in pixels from the first line
    int height;   // line height when the cell was placed
    bool wrapped; // the line ends after this cell because of the wrap width
};

// Lays out `text` as the body of a message (size code 1, the given wrap
// width), including the ideographic space the game appends.
std::vector<LaidOutCell> LayOutMessage(std::string_view text, int wrapWidth = DialogueWrapWidth);

} // namespace torivela::tools
