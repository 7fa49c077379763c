// Dialogue text wrapped anew for larger cells (the larger-text option). A
// text in the packs is wrapped for the window at its own sizes: English got a
// line break where the next word would not fit, and lost the space where the
// game's own wrapping falls; Japanese got breaks moved off closing and opening
// marks. Those breaks are undone (a break counts as a wrap when the word after
// it would not have fitted its line; one that ends a short line is the
// author's and stays), the lost spaces come back, and the text is broken into
// lines of the new width: English between words, Japanese by the game's own
// line-breaking rules, so closing marks never start a line and opening marks
// never end one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torivela {

// `text` as the window's body shows it (Shift-JIS with its @ codes), wrapped
// for `wrapWidth` pixels starting at cells of `advance`; returned with a line
// break ("@n") wherever a line of `newWidth` pixels in cells of `newAdvance`
// ends, to be laid out without wrapping.
std::string RewrapDialogue(std::string_view text, int32_t wrapWidth, int32_t advance,
                           int32_t newWidth, int32_t newAdvance);

} // namespace torivela
