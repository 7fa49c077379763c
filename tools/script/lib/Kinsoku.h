// Japanese line-breaking rules for the compiler's wrapping: characters that
// may not start a line (closing marks, small kana, the long-vowel mark) and
// characters that may not end one (opening marks). Characters are given as
// their Shift-JIS bytes.
#pragma once

#include <string_view>

namespace torivela::tools {

bool MayNotStartLine(std::string_view sjisChar);
bool MayNotEndLine(std::string_view sjisChar);

} // namespace torivela::tools
