// Shift-JIS conversion through the C library's iconv and its CP932 table.
#include "tools/script/lib/ShiftJis.h"

#include <cerrno>
#include <iconv.h>

namespace torivela::tools {

namespace {

// One iconv conversion; nothing when any input byte does not convert.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Leaves room for growth in either direction: a one-byte half-width katakana becomes three
    // bytes in UTF-8.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    // A call with null input writes out whatever iconv still holds for the end of the text, so
    // outLeft is final only after it.
    const size_t flushed = iconv(cd, nullptr, nullptr, &out, &outLeft);
    iconv_close(cd);
    // Tested after iconv_close so that the failure path releases the handle too. Partly converted
    // output is dropped.
    if (result == size_t(-1) || flushed == size_t(-1) || inLeft != 0) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::string EncodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace

// The lead byte gives the length and the top bits, and each following byte adds six more: E3 81 82
// goes 0x3, 0xC1, 0x3042. `at` must lie inside the text, and `codePoint` is written only on
// success.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& codePoint) {
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(at);
    size_t length;
    char32_t c;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length. A character spelled with more bytes than it needs is refused: C0 80
    // decodes to 0, below the 0x80 that two bytes require. Surrogates are refused as well.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    codePoint = c;
    return length;
}

std::optional<std::string> ToShiftJis(char32_t codePoint) {
    // ASCII bypasses iconv and keeps its byte value.
    if (codePoint < 0x80) return std::string(1, char(codePoint));
    return Convert("CP932", "UTF-8", EncodeUtf8(codePoint));
}

std::optional<std::string> ShiftJisToUtf8(std::string_view text) {
    return Convert("UTF-8", "CP932", text);
}

} // namespace torivela::tools
