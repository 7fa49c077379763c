// Shift-JIS upper-casing.
//
// Code page 932 holds three alphabets in both cases in its standard rows, and
// converting a character through its Unicode upper-case form maps each of them
// onto its own row:
//   a-z                     -> A-Z
//   full-width Latin   82 81-82 9A -> 82 60-82 79
//   Greek              83 BF-83 D6 -> 83 9F-83 B6
//   Cyrillic           84 70-84 7E -> 84 40-84 4E
//                      84 80-84 91 -> 84 4F-84 60  (84 7F is not a character)
// These are the characters converted. The small Roman numerals of the vendor
// extension rows (EE EF-EE F8, FA 40-FA 49) are left as they are: their
// capitals live in other rows, and no asset name uses them.
#include "resource/ShiftJisCase.h"

namespace torivela {

bool IsShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

unsigned char UpperTrail(unsigned char lead, unsigned char trail) {
    if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) return trail - 0x21;
    if (lead == 0x83 && trail >= 0xBF && trail <= 0xD6) return trail - 0x20;
    if (lead == 0x84 && trail >= 0x70 && trail <= 0x7E) return trail - 0x30;
    if (lead == 0x84 && trail >= 0x80 && trail <= 0x91) return trail - 0x31;
    return trail;
}

} // namespace

std::string ShiftJisToUpper(std::string_view text) {
    std::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i) {
        auto byte = static_cast<unsigned char>(upper[i]);
        if (IsShiftJisLeadByte(byte) && i + 1 < upper.size() && upper[i + 1] != '\0') {
            auto trail = static_cast<unsigned char>(upper[i + 1]);
            upper[i + 1] = static_cast<char>(UpperTrail(byte, trail));
            ++i;
        } else if (byte >= 'a' && byte <= 'z') {
            upper[i] = static_cast<char>(byte - ('a' - 'A'));
        }
    }
    return upper;
}

} // namespace torivela
