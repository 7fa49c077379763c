// The kinsoku sets, kept as UTF-8 and converted once to Shift-JIS.
#include "tools/script/lib/Kinsoku.h"

#include "tools/script/lib/ShiftJis.h"

#include <set>
#include <string>

namespace torivela::tools {

namespace {

// The game's own no-start and no-end marks, with the small kana and the
// long-vowel mark added: a line that starts with っ or ー reads as broken.
constexpr std::string_view NoStartChars =
    "・：；？！゛゜‐’”）〕］｝〉》」』】、。，．…‥ー～"
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::string_view NoEndChars = "‘“（〔［｛〈《「『【";

std::set<std::string> ToShiftJisSet(std::string_view utf8) {
    std::set<std::string> set;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8, i, c);
        if (length == 0) break;
        if (auto sjis = ToShiftJis(c)) set.insert(*sjis);
        i += length;
    }
    return set;
}

} // namespace

bool MayNotStartLine(std::string_view sjisChar) {
    static const std::set<std::string> set = ToShiftJisSet(NoStartChars);
    return set.count(std::string(sjisChar)) != 0;
}

bool MayNotEndLine(std::string_view sjisChar) {
    static const std::set<std::string> set = ToShiftJisSet(NoEndChars);
    return set.count(std::string(sjisChar)) != 0;
}

} // namespace torivela::tools
