// Larger text: a page wrapped by the script compiler for the window's usual
// size is wrapped anew for the largest cells; the words and characters stay
// as written, English breaks between words, Japanese keeps closing marks off
// the start of a line and opening marks off its end, a break the author wrote
// stays; and a page too tall for the window goes on to further pages.
#include "dialogue/DialogueFixture.h"

#include "dialogue/GlyphSprite.h"
#include "dialogue/LargeText.h"
#include "dialogue/MessageText.h"
#include "resource/ShiftJisCase.h"
#include "text/LineBreak.h"
#include "tools/script/lib/DialogueText.h"

#include <sstream>
#include <string>
#include <vector>

namespace torivela {
namespace {

// The window's body: 576 pixels wide, wrapped at 544 in cells of 14; the
// larger text in cells of 20 within 532.
constexpr int32_t OldWidth = 544, OldAdvance = 14, NewWidth = 532, NewAdvance = 20;

std::string Encode(const std::string& source) {
    return tools::EncodeDialogue({tools::TextPiece{source, {}}}, true).bytes;
}

// The lines as shown: the codes left out, each character one string.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines(1);
    for (size_t pos = 0; pos < text.size();) {
        if (text[pos] == '@') {
            const char code = text[pos + 1];
            if (code == 'n') lines.emplace_back();
            size_t length = code == 'c' ? 3 : code == 'p' || code == 's' ? 4 : 2;
            if (code == 'v')
                while (pos + length < text.size() && std::isdigit(uint8_t(text[pos + length])))
                    ++length;
            pos += length;
            continue;
        }
        // Cells of two bytes, as the window reads them.
        const std::string cell = text.substr(pos, 2);
        if (IsShiftJisLeadByte(uint8_t(cell[0])))
            lines.back().push_back(cell);
        else
            for (char c : cell)
                lines.back().push_back(std::string(1, c));
        pos += 2;
    }
    return lines;
}

int32_t Cells(const std::vector<std::string>& line) {
    int32_t half = 0;
    for (const std::string& c : line)
        half += c.size() == 2 ? (half % 2 == 1 ? 3 : 2) : 1;
    return (half + 1) / 2;
}

std::string Words(const std::vector<std::vector<std::string>>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += ' ';
        for (const std::string& c : line)
            all += c;
    }
    std::istringstream in(all);
    std::string words, word;
    while (in >> word)
        words += word + ' ';
    return words;
}

TEST(LargeText, EnglishIsWrappedBetweenItsWordsAgain) {
    const std::string source =
        "Someone took it. And without the Star there is no festival: the old fireworks answer "
        "only to its spark, and the whole island would sit in the dark, waiting, remembering "
        "the summers when the sky was theirs.";
    const std::string old = Encode(source);
    ASSERT_NE(old.find("@n"), std::string::npos) << "the compiler broke a line between words";
    const std::string large = RewrapDialogue(old, OldWidth, OldAdvance, NewWidth, NewAdvance);
    const auto lines = Lines(large);
    EXPECT_GT(lines.size(), Lines(old).size());
    EXPECT_EQ(Words(lines), Words(Lines(source))) << "no word glued to the next or cut";
    for (const auto& line : lines) {
        EXPECT_LE(Cells(line) * NewAdvance, NewWidth);
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), " ") << "no line starts with a space";
    }
    // Full lines: no line could have taken the first word of the next.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string next;
        for (const std::string& c : lines[i + 1]) {
            if (c == " ") break;
            next += c;
        }
        std::string line;
        for (const std::string& c : lines[i])
            line += c;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // 25 cells of plain text: 50 characters.
        EXPECT_GT(line.size() + 1 + next.size(), 50u)
            << "line " << i << " had room for \"" << next << "\"";
    }
    // Codes stay where they were among the words; the cells stay aligned.
    const std::string coded = Encode("{voice 12}Vela! {red}Wake up{white}, girl! The Star is "
                                     "missing from the tower, and the festival is tomorrow!");
    const std::string again = RewrapDialogue(coded, OldWidth, OldAdvance, NewWidth, NewAdvance);
    EXPECT_EQ(again.rfind("@v12", 0), 0u) << again;
    EXPECT_NE(again.find("@cr"), std::string::npos);
    std::string shown;
    for (const auto& line : Lines(again))
        for (const std::string& c : line)
            if (c != " ") shown += c;
    EXPECT_EQ(shown, "Vela!Wakeup,girl!TheStarismissingfromthetower,andthefestivalistomorrow!");
}

TEST(LargeText, AnAuthorsBreakStaysAndATextWithoutBreaksFlows) {
    const std::string heading = Encode("{size 20}Chapter 1{n}{size 18}The Meadow Courier");
    const auto lines = Lines(RewrapDialogue(heading, OldWidth, OldAdvance, NewWidth, NewAdvance));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Words({lines[0]}), "Chapter 1 ");
    EXPECT_EQ(RewrapDialogue("", OldWidth, OldAdvance, NewWidth, NewAdvance), "");
    // Malformed input: a code cut short, a lone lead byte, zero widths.
    for (const std::string bad : {"@", "ab@s1", "\x82", "@v", "a\x82"})
        RewrapDialogue(bad, OldWidth, OldAdvance, NewWidth, NewAdvance);
    RewrapDialogue(heading, 0, 0, 0, 0);
}

TEST(LargeText, JapaneseKeepsItsLineBreakingRules) {
    // Closing marks and stops where the old and the new lines end.
    const std::string source =
        "ヴェラ！　起きんか！　塔から祭り星がなくなっとる！「本当？」と、わたしは聞いた。"
        "「誰かが持ち去ったんじゃ。星がなければ祭りはできん。」古い花火は、あの星の火花にしか"
        "応えんからのう。「そんな……」ゆうべはそこの机の上でちゃんと光ってたのに。";
    const std::string old = Encode(source);
    const std::string large = RewrapDialogue(old, OldWidth, OldAdvance, NewWidth, NewAdvance);
    const auto oldLines = Lines(old), lines = Lines(large);
    EXPECT_GT(lines.size(), oldLines.size());
    std::string before, after;
    for (const auto& line : oldLines)
        for (const std::string& c : line)
            before += c;
    for (const auto& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_LE(Cells(line), NewWidth / NewAdvance);
        const auto classOf = [](const std::string& c) {
            return c.size() == 2 ? ClassOf(uint8_t(c[0]), uint8_t(c[1])) : BreakAnywhere;
        };
        EXPECT_NE(classOf(line.front()), NoLineStart) << "a line starts with a closing mark";
        EXPECT_NE(classOf(line.back()), NoLineEnd) << "a line ends with an opening mark";
        for (const std::string& c : line)
            after += c;
    }
    EXPECT_EQ(after, before) << "every character kept, in its order";
    // The lines are full but for the rules' sake.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_GE(Cells(lines[i]), NewWidth / NewAdvance - 3) << "line " << i;
}

class LargePageTest : public test::DialogueFixture {};

// A text too tall for the page's bottom stops at the last line that fits;
// the next advance lays out the rest from the top, and the text is complete
// only after it. Larger text raises every size code to the largest.
TEST_F(LargePageTest, ATooTallTextGoesOnToTheNextPage) {
    std::string text;
    for (int line = 0; line < 5; ++line)
        text += std::string(line ? "@n" : "") + "@s18abcd";
    SpawnParams params;
    params.x = 100;
    params.y = 50;
    params.value = 3;
    params.extra[0] = -1;
    params.extra[1] = 50 + 3 * 26 - 2; // three lines of 24 and their gaps
    params.extra[3] = 1;
    params.source = text.c_str();
    auto* m = Spawn<MessageText>(params);
    ASSERT_EQ(m->Glyphs().size(), 6u);
    EXPECT_EQ(m->Glyphs()[5]->y, 50 + 2 * 26) << "24-pixel lines despite the @s18";
    EXPECT_EQ(m->Glyphs()[1]->x, 120) << "20-pixel cells";
    for (GlyphSprite* g : m->Glyphs())
        g->state = GlyphShown;
    EXPECT_EQ(m->Advance(), 0) << "the rest is on the next page";
    ASSERT_EQ(m->Glyphs().size(), 5u) << "two lines and the closing space";
    EXPECT_EQ(m->Glyphs()[0]->y, 50);
    for (GlyphSprite* g : m->Glyphs())
        g->state = GlyphShown;
    EXPECT_EQ(m->Advance(), 1);
}

} // namespace
} // namespace torivela
