// Dialogue text: control codes, sizes and fonts, line breaking, typing and
// fading, and the acknowledgement that completes a page.
#include "dialogue/DialogueFixture.h"

#include "dialogue/GlyphSprite.h"
#include "dialogue/MessageText.h"
#include "dialogue/WaitCursor.h"
#include "text/FontFile.h"

#include <string>
#include <vector>

namespace torivela {
namespace {

constexpr const char* A = "\x82\xA0";     // あ, an ordinary character
constexpr const char* Close = "\x81\x76"; // 」, must not start a line
constexpr const char* Stop = "\x81\x42";  // 。, must not start a line
constexpr const char* Open = "\x81\x75";  // 「, must not end a line

class MessageTextTest : public test::DialogueFixture {
protected:
    MessageText* Make(const std::string& text, int32_t wrap = 0, int32_t size = 1,
                      int32_t colour = 1, bool follows = false) {
        SpawnParams params;
        params.x = 100;
        params.y = 50;
        params.value = size;
        params.style = colour;
        params.extra[0] = wrap;
        params.extra[2] = follows ? 1 : 0;
        params.source = text.c_str();
        return Spawn<MessageText>(params);
    }
    static std::string Repeat(const char* cell, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += cell;
        return s;
    }
    // Cells on the first line (y = 50).
    static int FirstLine(const MessageText& m) {
        int n = 0;
        for (const GlyphSprite* g : m.Glyphs())
            n += g->y == 50;
        return n;
    }
};

TEST_F(MessageTextTest, ControlCodes) {
    struct Cell {
        std::string bytes;
        int32_t x, y, colour;
    };
    struct Case {
        std::string text;
        std::vector<Cell> cells;
    };
    const std::string end = "\x81\x40";
    const std::vector<Case> cases = {
        {"", {{end, 100, 50, 1}}},
        {"AB", {{"AB", 100, 50, 1}, {end, 114, 50, 1}}},
        {"@crAB@cxCD@cgEF@cbGH@cwIJ",
         {{"AB", 100, 50, 2},
          {"CD", 114, 50, 2},
          {"EF", 128, 50, 3},
          {"GH", 142, 50, 4},
          {"IJ", 156, 50, 0},
          {end, 170, 50, 0}}},
        {"AB@nCD", {{"AB", 100, 50, 1}, {"CD", 100, 70, 1}, {end, 114, 70, 1}}},
        {"@p12AB@zCD", {{"AB", 100, 50, 1}, {"CD", 114, 50, 1}, {end, 128, 50, 1}}},
        // Cut short by the end: no step over the terminating zero.
        {"ABC", {{"AB", 100, 50, 1}, {"C\x81", 114, 50, 1}}},
        {"AB@", {{"AB", 100, 50, 1}}},
        {"AB@c", {{"AB", 100, 50, 1}}},
        {"AB@s1", {{"AB", 100, 50, 1}}},
    };
    for (const Case& c : cases) {
        MessageText* m = Make(c.text);
        ASSERT_EQ(m->Glyphs().size(), c.cells.size()) << c.text;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const GlyphSprite* g = m->Glyphs()[i];
            EXPECT_EQ(std::string(g->Cell()), c.cells[i].bytes) << c.text << " cell " << i;
            EXPECT_EQ(g->x, c.cells[i].x) << c.text << " cell " << i;
            EXPECT_EQ(g->y, c.cells[i].y) << c.text << " cell " << i;
            EXPECT_EQ(g->Colour(), c.cells[i].colour) << c.text << " cell " << i;
        }
        // Whatever the text, the whole of it is laid out.
        if (!m->Glyphs().empty()) m->Glyphs().back()->state = GlyphShown;
        EXPECT_EQ(m->Advance(), 1) << c.text;
    }
}

TEST_F(MessageTextTest, SizeCodesPickCellsAndFonts) {
    // "@s16": 12-pixel cells, lines 18 apart, the 12 x 16 font.
    MessageText* small = Make("@s16AB@nCD");
    ASSERT_EQ(small->Glyphs().size(), 3u);
    EXPECT_EQ(small->Glyphs()[1]->x, 100);
    EXPECT_EQ(small->Glyphs()[1]->y, 50 + 18);
    EXPECT_EQ(small->Glyphs()[2]->x, 112);
    ASSERT_NE(small->Glyphs()[0]->Font(), nullptr);
    EXPECT_EQ(small->Glyphs()[0]->Font()->GlyphHeight(), 16);
    EXPECT_EQ(GlyphSprite::FontName(12, 16), "FONT1216a.tfn");

    // "@s17": the line height alone changes, and the font name carries it.
    MessageText* odd = Make("@s17AB@nCD");
    EXPECT_EQ(odd->Glyphs()[1]->y, 50 + 19);
    EXPECT_EQ(odd->Glyphs()[2]->x, 114);
    ASSERT_NE(odd->Glyphs()[0]->Font(), nullptr);
    EXPECT_EQ(odd->Glyphs()[0]->Font()->GlyphHeight(), 17);

    // Size code 0 from the start; size code 2 names a font that is missing,
    // which leaves its cells without a font but typing all the same.
    MessageText* size0 = Make("AB@nCD", 0, 0);
    EXPECT_EQ(size0->Glyphs()[1]->y, 50 + 18);
    ASSERT_NE(size0->Glyphs()[0]->Font(), nullptr);
    EXPECT_EQ(size0->Glyphs()[0]->Font()->GlyphWidth(), 12);
    MessageText* size2 = Make("AB@nCD", 0, 2);
    EXPECT_EQ(size2->Glyphs()[1]->y, 50 + 22);
    EXPECT_EQ(size2->Glyphs()[0]->Font(), nullptr);
    Frame(17);
    EXPECT_EQ(size2->Glyphs()[0]->state, GlyphShown);
}

TEST_F(MessageTextTest, VoiceCodesNameTheirFile) {
    EXPECT_EQ(Make("@v12AB")->VoiceName(), "12.wav");
    EXPECT_EQ(Make("@vAB")->VoiceName(), ".wav");
    EXPECT_EQ(Make("@v1AB@v2CD")->VoiceName(), "2.wav");
    EXPECT_EQ(Make("AB")->VoiceName(), "");
    EXPECT_EQ(Make("@v" + std::string(40, '7'))->VoiceName().size(),
              MessageText::MaxVoiceNameLength);
}

TEST_F(MessageTextTest, WrapKeepsTheLastPlaceForClosingMarks) {
    // Width 544 with 14-pixel cells: 37 ordinary cells to a line.
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 40), 544)), 37);
    // A closing mark takes the 38th place.
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 37) + Stop + Repeat(A, 3), 544)), 38);
    // An opening mark at 37 keeps its character with it.
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 36) + Open + Repeat(A, 3), 544)), 38);
    // A character followed by two closing marks moves down with them.
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 37) + Close + Stop + Repeat(A, 2), 544)), 36);
    // No wrapping at all.
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 60), 0)), 61);
    EXPECT_EQ(FirstLine(*Make(Repeat(A, 60), -1)), 61);
    // Lines follow each other by the line height and 2.
    const MessageText* two = Make(Repeat(A, 40), 544);
    EXPECT_EQ(two->Glyphs()[37]->y, 70);
    EXPECT_EQ(two->Glyphs()[37]->x, 100);
}

TEST_F(MessageTextTest, CellsTypeOneFrameApartAndFadeInOverSixteen) {
    MessageText* m = Make("ABCD");
    ASSERT_EQ(m->Glyphs().size(), 3u);
    const GlyphSprite* first = m->Glyphs()[0];
    const GlyphSprite* third = m->Glyphs()[2];
    Frame();
    EXPECT_EQ(first->state, GlyphAppearing);
    EXPECT_EQ(third->state, GlyphWaiting);
    Frame(2);
    EXPECT_EQ(third->state, GlyphAppearing);
    EXPECT_EQ(third->counter, 0);
    Frame(13);
    EXPECT_EQ(first->state, GlyphAppearing);
    EXPECT_EQ(first->counter, 240);
    Frame();
    EXPECT_EQ(first->state, GlyphShown);
    EXPECT_EQ(first->counter, 256);
}

TEST_F(MessageTextTest, AdvanceCompletesThePageThenLetsTheScriptGoOn) {
    SpawnParams at;
    at.x = 100;
    at.y = 50;
    waitCursor = Spawn<WaitCursor>(at);
    MessageText* m = Make("ABCDEF");
    messageText = m;
    Frame(2);
    EXPECT_EQ(m->Advance(), 0);
    for (const GlyphSprite* g : m->Glyphs()) {
        EXPECT_EQ(g->state, GlyphShown);
        EXPECT_EQ(g->counter, 256);
    }
    EXPECT_EQ(waitCursor->x, m->Glyphs().back()->x);
    EXPECT_EQ(m->Advance(), 1);

    // An empty text: its one cell must have appeared before the page counts.
    MessageText* empty = Make("");
    EXPECT_EQ(empty->Advance(), 0);
    EXPECT_EQ(empty->Advance(), 1);
}

TEST_F(MessageTextTest, HideStartAndClose) {
    SpawnParams at;
    waitCursor = Spawn<WaitCursor>(at);
    MessageText* m = Make("ABCD", 0, 1, 1, true);
    messageText = m;
    Frame();
    m->HideAll();
    for (const GlyphSprite* g : m->Glyphs())
        EXPECT_EQ(g->state, GlyphHiding);
    Frame(8);
    for (const GlyphSprite* g : m->Glyphs())
        EXPECT_EQ(g->state, GlyphHidden);
    m->StartAll();
    Frame(16);
    for (const GlyphSprite* g : m->Glyphs())
        EXPECT_EQ(g->state, GlyphShown);

    WaitCursor* cursor = waitCursor;
    m->Close();
    EXPECT_EQ(waitCursor, nullptr);
    EXPECT_EQ(cursor->state, CursorClosing);
    EXPECT_TRUE(m->Glyphs().empty());
    Frame(8); // the cells fade out in 8 frames; the cursor from its pulse
    EXPECT_EQ(messageText, nullptr);
    EXPECT_EQ(CountLayer6(), 1);
    Frame(8);
    EXPECT_EQ(CountLayer6(), 0);
}

TEST_F(MessageTextTest, CellsMoveTheCursorAsTheyAppear) {
    SpawnParams at;
    waitCursor = Spawn<WaitCursor>(at);
    MessageText* follows = Make("ABCD", 0, 1, 1, true);
    Frame(2);
    EXPECT_EQ(waitCursor->x, follows->Glyphs()[1]->x);
    MessageText* name = Make("ABCDEF", 0, 1, 4, false);
    Frame(3);
    EXPECT_EQ(waitCursor->x, follows->Glyphs()[2]->x);
    (void)name;
}

TEST_F(MessageTextTest, CellsDrawWithTheRampOf24PixelGlyphs) {
    MessageText* m = Make("\x82\xA0", 0, 1, 2);
    Frame(17);
    ASSERT_EQ(m->Glyphs()[0]->state, GlyphShown);
    services.objects->DrawAll();
    EXPECT_EQ(display->PixelAt(100, 50), gradientTable[21 + 2][0]);
    EXPECT_EQ(display->PixelAt(100, 50 + 17), gradientTable[21 + 2][17]);
    EXPECT_EQ(display->PixelAt(100 + 14, 50), 0);
}

using WaitCursorTest = test::DialogueFixture;

TEST_F(WaitCursorTest, PulsesHidesShowsAndCloses) {
    SpawnParams at;
    WaitCursor* cursor = Spawn<WaitCursor>(at);
    EXPECT_EQ(cursor->Alpha(), 64);
    Frame(32);
    EXPECT_EQ(cursor->Alpha(), 192);
    EXPECT_EQ(cursor->Step(), -4);
    Frame(32);
    EXPECT_EQ(cursor->Alpha(), 64);
    EXPECT_EQ(cursor->Step(), 4);
    cursor->Hide();
    Frame(5);
    EXPECT_EQ(cursor->state, CursorHidden);
    EXPECT_EQ(cursor->Alpha(), 0);
    cursor->Show();
    Frame(3);
    EXPECT_EQ(cursor->state, CursorShowing);
    Frame();
    EXPECT_EQ(cursor->state, CursorPulsing);
    EXPECT_EQ(cursor->Alpha(), 64);
    cursor->Close();
    Frame(3);
    EXPECT_EQ(cursor->dead, 0);
    Frame();
    EXPECT_EQ(CountLayer6(), 0); // the cursor and its trails are gone
}

TEST_F(WaitCursorTest, DrawsAFourteenByTwentyBox) {
    SpawnParams at;
    at.x = 10;
    at.y = 20;
    WaitCursor* cursor = Spawn<WaitCursor>(at);
    cursor->Draw();
    EXPECT_NE(display->PixelAt(10, 20), 0);
    EXPECT_NE(display->PixelAt(23, 39), 0);
    EXPECT_EQ(display->PixelAt(24, 20), 0);
    EXPECT_EQ(display->PixelAt(10, 40), 0);
    EXPECT_EQ(display->PixelAt(9, 20), 0);
}

TEST_F(WaitCursorTest, TrailsCollapseOverSixteenFrames) {
    SpawnParams at;
    at.x = 10;
    at.y = 20;
    WaitCursor* cursor = Spawn<WaitCursor>(at);
    EXPECT_EQ(CountLayer6(), 2); // the cursor and the trail where it starts
    Frame(10);
    cursor->MoveTo(40, 20);
    Frame();
    EXPECT_EQ(CountLayer6(), 3);
    Frame(5);
    EXPECT_EQ(CountLayer6(), 2);
    auto& layer = services.objects->Layer(6);
    CursorTrail* trail = nullptr;
    for (GameObject* o = layer.First(); o; o = layer.Next())
        if (auto* t = dynamic_cast<CursorTrail*>(o)) trail = t;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->x, 40);
    Frame(10);
    EXPECT_EQ(trail->Offset(), 16 + 15 + 14 + 13 + 12 + 11 + 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2);
    EXPECT_EQ(trail->counter, 1);
    Frame();
    EXPECT_EQ(CountLayer6(), 1);
}

} // namespace
} // namespace torivela
