// Dialogue text: the braces codes, Shift-JIS, cell alignment, the layout
// model and word wrapping for the dialogue window.
#include "tools/script/lib/DialogueText.h"
#include "tools/script/lib/DialogueLayout.h"
#include "tools/script/lib/ShiftJis.h"

#include <gtest/gtest.h>

#include <sstream>

namespace torivela::tools {
namespace {

// Encodes raw as the single piece of a message. A CompileError passes through to the caller, which
// the test for unbreakable lines relies on.
std::string Dialogue(const std::string& raw) {
    return EncodeDialogue({{raw, {1, 1}}}, true).bytes;
}

struct EncodingCase {
    const char* source;
    const char* bytes;
};

class DialogueEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DialogueEncoding, ProducesTheGameBytes) {
    EXPECT_EQ(Dialogue(GetParam().source), GetParam().bytes) << GetParam().source;
}

// A cell is two bytes, so odd runs are filled up: "abc" gains a space at the end, and "a日本" gains
// one before the first two-byte character. A code may not split a cell either. In "abc{red}! x"
// the '!' moves ahead of the code to complete "c!", while "abc{red}日" has no single byte to move
// and gets a space instead.
INSTANTIATE_TEST_SUITE_P(
    Codes, DialogueEncoding,
    ::testing::Values(
        EncodingCase{"{red}ab{green}cd{blue}ef{white}gh", "@crab@cgcd@cbef@cwgh"},
        EncodingCase{"{size 16}ab{size 24}cd", "@s16ab@s24cd"},
        EncodingCase{"ab{n}cd\\nef", "ab@ncd@nef"}, EncodingCase{"{voice 7}Hi", "@v7Hi"},
        // Digits right after a voice code would join its number.
        EncodingCase{"{voice 7}12", "@v7@ 12"}, EncodingCase{"\\\"\\\\\\{\\}", "\"\\{}"},
        EncodingCase{"日本", "\x93\xfa\x96\x7b"},
        // Two-byte characters and codes start on cell boundaries.
        EncodingCase{"a日本", "a \x93\xfa\x96\x7b"}, EncodingCase{"abc", "abc "},
        EncodingCase{"Go {red}on", "Go@cr on "}, EncodingCase{"abc{red}! x", "abc!@cr x"},
        EncodingCase{"abc{red}日", "abc @cr\x93\xfa"}, EncodingCase{"abc{n}d", "abc @nd "}));

// The text of each line as the game would show it, without padding spaces.
std::vector<std::string> ShownLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (const LaidOutCell& cell : LayOutMessage(bytes)) {
        // Line numbers may jump when a line has no cells. Resizing fills the gap with empty
        // strings, so a blank line in the middle stays visible to the tests.
        if (size_t(cell.line) >= lines.size()) lines.resize(cell.line + 1);
        // A cell covers two bytes of the message. Control codes are not cells, so their bytes
        // never reach the text.
        lines[cell.line] += bytes.substr(cell.pos, 2);
    }
    for (auto& line : lines) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\0'))
            line.pop_back();
    }
    // Empty lines are dropped at the end only; one between two texts is kept and makes a
    // comparison fail.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

TEST(DialogueWrap, EnglishBreaksOnlyBetweenWords) {
    const std::string text =
        "The lighthouse keeper counted the ships each evening, writing their names in a "
        "battered blue notebook. Nobody had asked him to, and nobody ever read it, but the "
        "habit had outlived three storms, two wars and one extraordinarily stubborn cat.";
    const auto lines = ShownLines(Dialogue(text));
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 74u); // 37 cells of two characters
        EXPECT_NE(line.front(), ' ');
        if (i + 1 < lines.size()) {
            // When the next line is a single word, find gives npos and substr returns the whole
            // line.
            const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // The line, a space and the next word must come to at least 74 characters. A line of
            // 67 before a word of 5 fails, as 67 + 1 + 5 = 73 would have fitted. A total of
            // exactly 74 is accepted as a break.
            EXPECT_GT(line.size() + 1 + nextWord.size(), 73u) << "broke too early: " << line;
        }
        joined += (joined.empty() ? "" : " ") + line;
    }
    // Joining with single spaces must give back the source, which shows that no word was cut or
    // lost and that no padding was left inside a line.
    EXPECT_EQ(joined, text);
}

// Codes take bytes but no room on the line, and aligning them may move spaces around. The shown
// text must still read as if the codes were not there.
TEST(DialogueWrap, CodesInsideTheTextDoNotUpsetTheWrap) {
    const std::string text = "Listen: the {red}password{white} is written on the back of the "
                             "{blue}third{white} painting, under the frame, in very small letters.";
    std::string plain;
    for (const auto& line : ShownLines(Dialogue(text))) {
        EXPECT_NE(line.front(), ' ');
        plain += (plain.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(plain, "Listen: the password is written on the back of the third painting, under "
                     "the frame, in very small letters.");
}

// The long word does not start in the space left after "go" but on a line of its own. It is cut at
// 74 characters, which leaves 26 for the third line.
TEST(DialogueWrap, AWordLongerThanALineIsCut) {
    const std::string word(100, 'x');
    const auto lines = ShownLines(Dialogue("go " + word));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "go");
    EXPECT_EQ(lines[1], std::string(74, 'x'));
}

// 74 letters fill all 37 cells, so the line breaks by itself and {n} on top of that would give an
// empty line between the two. In the second case the space before {n} has no room left and must
// not open a line either.
TEST(DialogueWrap, ALineThatFillsUpBeforeANewLineLeavesNoEmptyLine) {
    const std::string full(74, 'a');
    EXPECT_EQ(ShownLines(Dialogue(full + "{n}b")), (std::vector<std::string>{full, "b"}));
    EXPECT_EQ(ShownLines(Dialogue(full + " {n}b")), (std::vector<std::string>{full, "b"}));
}

// 50 characters need two lines, yet no '@' appears, so no break code was inserted. The size is
// exactly 50 characters of two bytes.
TEST(DialogueWrap, JapaneseIsLeftToTheGamesLineBreaking) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "あ";
    const std::string bytes = Dialogue(text);
    EXPECT_EQ(bytes.find('@'), std::string::npos);
    EXPECT_EQ(bytes.size(), 100u);
}

// Where the game's own break would leave a closing mark, small kana or the
// long-vowel mark at the start of a line, or an opening mark at the end of
// one, the compiler breaks earlier. Each text is 36 あ and then the tail.
struct KinsokuCase {
    // With 36 あ in front, the first character of the tail lands in cell 37, the last one of the
    // line.
    const char* tail;
    const char* secondLineStart;
};

class DialogueKinsoku : public ::testing::TestWithParam<KinsokuCase> {};

// Take "かった": か would fill cell 37 and っ would start the next line, so the break moves ahead of か
// and the second line begins with "かっ". With "「「か」" the first opening mark would end the line, so
// both marks move down. In "か。ね" the mark 。 may hang in cell 38, and ね starts the next line.
TEST_P(DialogueKinsoku, KeepsMarksAndSmallKanaOffTheLineEdges) {
    std::string text;
    for (int i = 0; i < 36; ++i)
        text += "あ";
    text += GetParam().tail;
    const std::vector<std::string> lines = ShownLines(Dialogue(text));
    ASSERT_EQ(lines.size(), 2u) << GetParam().tail;
    // A failed conversion becomes "?", which fails the check below with a readable message.
    const std::string second = ShiftJisToUtf8(lines[1]).value_or("?");
    // rfind with position 0 tests whether the line starts with the given text.
    EXPECT_EQ(second.rfind(GetParam().secondLineStart, 0), 0u) << second;
    const std::string first = ShiftJisToUtf8(lines[0]).value_or("?");
    EXPECT_EQ(first.find("「"), std::string::npos) << first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogueKinsoku,
    ::testing::Values(KinsokuCase{"かった", "かっ"}, KinsokuCase{"カーブ", "カー"},
                      KinsokuCase{"シャツ", "シャ"}, KinsokuCase{"か」。", "か」。"},
                      KinsokuCase{"か！？", "か！？"}, KinsokuCase{"「「か」", "「「か"},
                      // Nothing to move: the game keeps 。 on the line itself.
                      KinsokuCase{"か。ね", "ね"}));

// っ may not start a line, so 40 of them offer no place to break. In the second text あ and 36 っ
// fill the 37 cells exactly, and the last あ may open the next line. The factor 3 is the length of
// one kana in UTF-8.
TEST(DialogueKinsoku, ALineWithNoPlaceToBreakIsAnError) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "っ";
    EXPECT_THROW(Dialogue(text), CompileError);
    EXPECT_NO_THROW(Dialogue("あ" + text.substr(0, 36 * 3) + "あ"));
}

TEST(DialogueLayout, LineHolds37CellsOr38BeforeAClosingMark) {
    std::string plain, closing;
    for (int i = 0; i < 40; ++i)
        plain += "\x82\xa0"; // あ
    for (int i = 0; i < 37; ++i)
        closing += "\x82\xa0";
    closing += "\x81\x42"; // 。 must not start a line
    closing += "\x82\xa0\x82\xa0";
    const auto plainCells = LayOutMessage(plain);
    // Indexes count from 0, so 36 is the 37th cell. The wrapped flag sits on the last cell of a
    // line, and with 。 next it moves on to the 38th.
    EXPECT_TRUE(plainCells[36].wrapped);
    EXPECT_FALSE(plainCells[35].wrapped);
    const auto closingCells = LayOutMessage(closing);
    EXPECT_FALSE(closingCells[36].wrapped);
    EXPECT_TRUE(closingCells[37].wrapped);
}

TEST(DialogueLayout, SizeCodesChangeAdvanceAndLineHeight) {
    // "@s16": 12-pixel cells, so 44 cells fit before the break.
    std::string text = "@s16" + std::string(100, 'a');
    const auto cells = LayOutMessage(text);
    size_t firstWrapped = 0;
    // The search has no bound of its own and relies on a wrap being there: 100 letters make 50
    // cells, more than the 44 that fit.
    while (!cells[firstWrapped].wrapped)
        ++firstWrapped;
    EXPECT_EQ(firstWrapped, 43u);
    EXPECT_EQ(cells[firstWrapped + 1].y, 18); // 16 + 2
}

// Names are filled up to whole cells like dialogue, so "Kai" gets a space and "Mira" none. 32
// bytes are too many, and '@' is refused because it starts a control code.
TEST(SpeakerName, IsAlignedAndLimited) {
    EXPECT_EQ(EncodeSpeakerName({{"Kai", {1, 1}}}), "Kai ");
    EXPECT_EQ(EncodeSpeakerName({{"Mira", {1, 1}}}), "Mira");
    EXPECT_THROW(EncodeSpeakerName({{std::string(32, 'a'), {1, 1}}}), CompileError);
    EXPECT_THROW(EncodeSpeakerName({{"a@b", {1, 1}}}), CompileError);
}

} // namespace
} // namespace torivela::tools
