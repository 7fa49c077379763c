// Upper-casing of Shift-JIS (code page 932) text, as pack entry names are
// stored and looked up.
#pragma once

#include <string>
#include <string_view>

namespace torivela {

// True for the first byte of a double-byte Shift-JIS character.
bool IsShiftJisLeadByte(unsigned char byte);

// Returns `text` upper-cased character by character. Double-byte characters
// are taken whole, so a trail byte is never read as a letter of its own.
std::string ShiftJisToUpper(std::string_view text);

} // namespace torivela
