// Conversions between Unicode and Shift-JIS (code page 932) through iconv, one
// character at a time, so that the tools can name what does not convert.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

// One character of a UTF-8 text: its code point and its bytes in the text.
struct Utf8Char {
    char32_t codePoint = 0;
    std::string_view bytes;
};

// Splits UTF-8 text into characters; a malformed sequence becomes one
// character of code point 0xFFFD covering one byte.
std::vector<Utf8Char> SplitUtf8(std::string_view text);

class Cp932Converter {
public:
    Cp932Converter();
    ~Cp932Converter();
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    // False when the system's iconv knows no CP932.
    bool Available() const;
    // The Shift-JIS bytes (one or two) of a code point, if it has any.
    std::optional<std::string> Encode(char32_t codePoint);
    // The code point of a one- or two-byte Shift-JIS character, if it maps to
    // exactly one.
    std::optional<char32_t> Decode(std::string_view sjis);

private:
    void* toSjis;
    void* fromSjis;
};

} // namespace torivela::tools
