// Shift-JIS upper-casing: single bytes, whole double-byte characters, and the
// alphabets that have capitals in code page 932.
#include "resource/ShiftJisCase.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

struct CaseExample {
    const char* what;
    std::string input;
    std::string expected;
};

TEST(ShiftJisCase, UpperCasesWholeCharacters) {
    // Small letters do not lie at one fixed distance from their capitals: full-width ones drop by
    // 0x21 and Greek ones by 0x20. Cyrillic ones drop by 0x30 up to 7E and by 0x31 from 80 on,
    // since 7F is no trail byte. Trail bytes such as 0x61 look like ASCII 'a' and must stay, or
    // the character would turn into another one.
    const CaseExample examples[] = {
        {"ASCII", "decide.Wav_09", "DECIDE.WAV_09"},
        {"full-width a and z", "\x82\x81\x82\x9a", "\x82\x60\x82\x79"},
        {"full-width capitals stay", "\x82\x60", "\x82\x60"},
        {"trail byte in a-z range", "\x83\x61\x83\x7a", "\x83\x61\x83\x7a"},
        {"trail byte after a high lead", "\xe0\x61\xfc\x7a", "\xe0\x61\xfc\x7a"},
        {"Greek alpha and omega", "\x83\xbf\x83\xd6", "\x83\x9f\x83\xb6"},
        {"Cyrillic a, n, o and ya", "\x84\x70\x84\x7e\x84\x80\x84\x91",
         "\x84\x40\x84\x4e\x84\x4f\x84\x60"},
        {"Cyrillic gap", "\x84\x7f", "\x84\x7f"},
        {"half-width katakana is one byte",
         "\xb1"
         "a",
         "\xb1"
         "A"},
        {"lead byte at the end", "a\x82", "A\x82"},
        {"hiragana unchanged", "\x82\xa0\x82\xa9", "\x82\xa0\x82\xa9"},
    };
    for (const auto& e : examples)
        EXPECT_EQ(ShiftJisToUpper(e.input), e.expected) << e.what;
}

TEST(ShiftJisCase, LeadBytes) {
    // These are the first and last values of the two lead ranges. The list below holds their
    // direct neighbours, such as 0xa0 and 0xdf around the half-width katakana. Keeping b an int
    // makes a failure print a number.
    for (int b : {0x81, 0x9f, 0xe0, 0xfc})
        EXPECT_TRUE(IsShiftJisLeadByte(static_cast<unsigned char>(b))) << b;
    for (int b : {0x00, 0x41, 0x80, 0xa0, 0xdf, 0xfd})
        EXPECT_FALSE(IsShiftJisLeadByte(static_cast<unsigned char>(b))) << b;
}

} // namespace
} // namespace torivela
