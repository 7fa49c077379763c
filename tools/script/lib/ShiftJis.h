// Conversion between UTF-8 source text and the Shift-JIS (code page 932)
// bytes that scripts store, one character at a time so that callers can
// report the exact character that does not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torivela::tools {

// Decodes the UTF-8 character at `at` into `codePoint`; returns its length in
// bytes, or 0 for a malformed sequence.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& codePoint);

// The Shift-JIS bytes (1 or 2) of one character, or nothing when code page
// 932 has no such character.
std::optional<std::string> ToShiftJis(char32_t codePoint);

// Shift-JIS text as UTF-8, or nothing when the bytes are not valid Shift-JIS.
std::optional<std::string> ShiftJisToUtf8(std::string_view text);

} // namespace torivela::tools
