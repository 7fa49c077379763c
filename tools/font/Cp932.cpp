// iconv-backed CP932 conversions.
#include "tools/font/Cp932.h"

#include <iconv.h>

namespace torivela::tools {

namespace {

// Wraps iconv for single characters and splits UTF-8 text into them. The converter opens one
// handle per direction in its constructor and closes both in its destructor; Encode and Decode
// pass one character through Convert. iconv_open reports failure as -1, which NoConverter stands
// for, so a direction that could not be opened yields nothing instead of reaching iconv. The
// handles carry conversion state, so two threads must not use one converter at the same time.
const auto NoConverter = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

// Runs one whole conversion; nothing when any byte does not convert.
std::optional<std::string> Convert(void* handle, std::string_view in) {
    if (handle == NoConverter) return std::nullopt;
    auto cd = static_cast<iconv_t>(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    std::string input(in);
    // Ample for one character in either direction; input that yields more makes iconv fail, which
    // also ends as no result.
    char out[16];
    char* inPtr = input.data();
    size_t inLeft = input.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // Null input makes iconv write out whatever it still holds back, so the result is complete
    // before its length is taken.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    return std::string(out, static_cast<size_t>(outPtr - out));
}

// Low byte first, to match the UTF-32LE handles: U+3042 becomes 42 30 00 00.
void AppendUtf32(std::string& out, char32_t c) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
}

} // namespace

// The returned views point into `text`, so the caller must keep its storage alive as long as the
// characters are used.
std::vector<Utf8Char> SplitUtf8(std::string_view text) {
    std::vector<Utf8Char> chars;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xE3 >> 4 is 14, so three bytes. A stray
        // continuation byte matches no case and gets 0, which marks it malformed.
        size_t length = lead < 0x80         ? 1
                        : (lead >> 5) == 6  ? 2
                        : (lead >> 4) == 14 ? 3
                        : (lead >> 3) == 30 ? 4
                                            : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1F)
                     : length == 3 ? (lead & 0x0F)
                                   : (lead & 0x07);
        // The bounds test comes first, so the loop never reads past the end when a sequence is cut
        // short.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            chars.push_back({0xFFFD, text.substr(i, 1)});
            // Moves on by one byte only, so that a good character after a broken lead byte
            // survives: E3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        chars.push_back({c, text.substr(i, length)});
        i += length;
    }
    return chars;
}

Cp932Converter::Cp932Converter()
    : toSjis(iconv_open("CP932", "UTF-32LE")), fromSjis(iconv_open("UTF-32LE", "CP932")) {}

Cp932Converter::~Cp932Converter() {
    if (toSjis != NoConverter) iconv_close(static_cast<iconv_t>(toSjis));
    if (fromSjis != NoConverter) iconv_close(static_cast<iconv_t>(fromSjis));
}

bool Cp932Converter::Available() const {
    return toSjis != NoConverter && fromSjis != NoConverter;
}

std::optional<std::string> Cp932Converter::Encode(char32_t codePoint) {
    std::string in;
    AppendUtf32(in, codePoint);
    auto out = Convert(toSjis, in);
    if (!out || out->empty() || out->size() > 2) return std::nullopt;
    return out;
}

std::optional<char32_t> Cp932Converter::Decode(std::string_view sjis) {
    auto out = Convert(fromSjis, sjis);
    // Four bytes are exactly one UTF-32 code point; a result of two characters would be eight
    // bytes and is refused.
    if (!out || out->size() != 4) return std::nullopt;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i)
        c = (c << 8) | static_cast<unsigned char>((*out)[static_cast<size_t>(i)]);
    return c;
}

} // namespace torivela::tools
