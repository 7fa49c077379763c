// Turns the texts of script source into the Shift-JIS bytes the game reads.
//
// Dialogue texts take readable codes in braces: {red} {green} {blue}
// {white} (colours), {size N} (N = 16, 18, 20 or 24), {voice N} (plays
// "N.wav"), {n} or \n (new line). The game draws text in two-byte cells, so
// the encoder keeps every two-byte character and every control code on a cell
// boundary, and it inserts line breaks at word boundaries wherever the game's
// own wrapping would cut an English word.
#pragma once

#include "tools/script/lib/ScriptSource.h"

#include <string>
#include <vector>

namespace torivela::tools {

// One string literal as written: the raw characters between the quotes.
struct TextPiece {
    std::string raw;
    SourceLocation where;
};

struct EncodedDialogue {
    std::string bytes; // Shift-JIS with control codes, no zero byte
    struct Voice {
        std::string file; // the file the voice code plays
        SourceLocation where;
    };
    std::vector<Voice> voices;
    int lineCount = 0;
    bool overflowsWindow = false; // the text runs past the window's bottom edge
};

// A plain text (file or animation name): escapes \" and \\ only.
std::string EncodePlainText(const std::vector<TextPiece>& pieces);

// A speaker name: plain text kept on cell boundaries; at most 31 bytes.
std::string EncodeSpeakerName(const std::vector<TextPiece>& pieces);

// A dialogue text with its codes, wrapped for the dialogue window.
EncodedDialogue EncodeDialogue(const std::vector<TextPiece>& pieces, bool hasName);

} // namespace torivela::tools
