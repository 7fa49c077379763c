// Read aloud: what is said on which event, in which language and at which
// rate; a voiced page is not said again; a page waits for the picture's
// description and otherwise stops what went before; descriptions come from the
// script pack's table.
#include "framework/ReadAloud.h"

#include "TestSupport.h"
#include "framework/Settings.h"
#include "resource/OverlaidPack.h"
#include "resource/PackArchive.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Checks the narrator by giving it a voice that records each request instead of speaking. Game
// events such as pages, title items and pictures go into ReadAloud, which turns their text into
// UTF-8 and calls Say or Stop here; the tests then read back the text, language, rate and
// interrupt flag. The narrator follows the global live settings, so the fixture switches reading
// on before a test and puts the old settings back after it. A non-empty unavailable text makes the
// voice count as missing.
struct FakeVoice : SpeechOutput {
    struct Said {
        std::string text, language;
        int32_t rate;
        bool interrupt;
    };
    void Say(const std::string& utf8, const std::string& language, int32_t rate,
             bool interrupt) override {
        said.push_back({utf8, language, rate, interrupt});
    }
    void Stop() override { ++stops; }
    void Pump() override { ++pumps; }
    std::string Unavailable() const override { return unavailable; }
    std::vector<Said> said;
    int stops = 0;
    int pumps = 0;
    std::string unavailable;
};

class ReadAloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the option is changed, so that TearDown restores the state from before the
        // test.
        saved = LiveSettings();
        LiveSettings().readAloud = true;
        narrator.SetOutput(&voice);
    }
    void TearDown() override { LiveSettings() = saved; }

    Settings saved;
    // Declared before the narrator, so it is destroyed after it: the narrator holds a pointer to
    // it.
    FakeVoice voice;
    ReadAloud narrator;
};

// "Ｖｅｌａ" (full width), a new line, "あ", an ideographic space (its second
// byte is '@'), a colour code, "あ" and a voice code.
constexpr const char* VoicedText =
    "\x82\x75\x82\x85\x82\x8C\x82\x81@n\x82\xA0\x81\x40@cr\x82\xA0@v12";

TEST_F(ReadAloudTest, DialogueTextIsCleanedForTheVoice) {
    // The scan has to step over two-byte characters whole, or the '@' byte inside the ideographic
    // space would be read as the start of a code. The line break and that space each become one
    // plain space, and the colour and voice codes vanish.
    EXPECT_EQ(SpokenText(VoicedText), "Vela \xE3\x81\x82 \xE3\x81\x82");
    EXPECT_EQ(PlainSpokenText("Access: read aloud"), "Access: read aloud");
    EXPECT_EQ(PlainSpokenText("\x95\xE2\x8F\x95\x81\x46"), "\xE8\xA3\x9C\xE5\x8A\xA9:"); // 補助：
    EXPECT_EQ(PlainSpokenText("\xFF\xFF"
                              "ok"),
              "ok")
        << "bytes that are not Shift-JIS are left out";
}

TEST_F(ReadAloudTest, EachEventIsSaidInTheShownLanguageAtThePlayersRate) {
    LiveSettings().speechRate = 150;
    narrator.Page("\x82\x75\x82\x85\x82\x8C\x82\x81", "\x82\x60\x82\x60", false); // Ｖｅｌａ, ＡＡ
    narrator.TitleItem(1);
    narrator.Row("Music volume", "80%");
    // With an empty name the text stands alone; otherwise name and text are joined by a full stop
    // and a space, as in "Vela. AA".
    narrator.HistoryPage("", "An old page.");
    narrator.Announcement("STAGE 3");
    narrator.SetLanguage("ja");
    narrator.TitleItem(0);
    narrator.Announcement("GAME OVER");
    narrator.TitleItem(7); // no such item: nothing
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Vela. AA", "en"},       {"Endless battle", "en"}, {"Music volume. 80%", "en"},
        {"An old page.", "en"},   {"Stage 3", "en"},        {"ストーリー", "ja"},
        {"ゲームオーバー", "ja"},
    };
    // An ASSERT, because the loop below indexes said by the expected count. Eight events give
    // seven entries, as item 7 is silent.
    ASSERT_EQ(voice.said.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(voice.said[i].text, expected[i].first);
        EXPECT_EQ(voice.said[i].language, expected[i].second);
        EXPECT_EQ(voice.said[i].rate, 150);
        // Entries 4 and 6 are "Stage 3" and the Japanese "GAME OVER".
        const bool announcement = i == 4 || i == 6;
        EXPECT_EQ(voice.said[i].interrupt, !announcement)
            << "announcements follow each other, every other event stops the last speech";
    }
}

TEST_F(ReadAloudTest, AVoicedPageIsNotSaidAgainButStopsTheLastPage) {
    narrator.Page("", "\x82\x60", false);
    ASSERT_EQ(voice.said.size(), 1u);
    narrator.Page("", VoicedText, true);
    EXPECT_EQ(voice.said.size(), 1u);
    // The first page stopped nothing through Stop, as it interrupts through its Say flag. The
    // voiced page has no Say to carry that flag, so it needs the Stop call.
    EXPECT_EQ(voice.stops, 1);
    EXPECT_EQ(narrator.LastSaid(), "");
}

TEST_F(ReadAloudTest, NothingIsSaidWhileTheOptionIsOffOrTheVoiceUnavailable) {
    LiveSettings().readAloud = false;
    narrator.Page("", "\x82\x60", false);
    narrator.TitleItem(0);
    narrator.Row("a", "b");
    narrator.Announcement("GO!!");
    EXPECT_TRUE(voice.said.empty());
    LiveSettings().readAloud = true;
    voice.unavailable = "no espeak-ng";
    narrator.TitleItem(0);
    EXPECT_TRUE(voice.said.empty());
    // The voice is pumped each frame even while it is unavailable.
    narrator.Frame();
    narrator.Frame();
    EXPECT_EQ(voice.pumps, 2);
    // Switched off, what is being said stops.
    voice.unavailable.clear();
    LiveSettings().readAloud = false;
    // The narrator notices the switch in Frame, not when the setting changes, so speech runs on
    // until the next frame.
    narrator.Frame();
    EXPECT_EQ(voice.stops, 1);
}

TEST_F(ReadAloudTest, APictureIsDescribedFromTheTableAndTheNextPageWaitsForIt) {
    test::ScratchDir dir;
    // The table holds a comment line, then "hill.bmp", a tab and "A hill." ending in a carriage
    // return that must not reach the caption, then a line without a tab.
    test::WriteFile(dir / DescriptionEntry,
                    {'#', ' ', 'x', '\n', 'h', 'i', 'l', 'l',  '.',  'b', 'm', 'p', '\t',
                     'A', ' ', 'h', 'i',  'l', 'l', '.', '\r', '\n', 'b', 'a', 'd', '\n'});
    PackArchive scripts(dir.Path().string());
    narrator.Picture("hill.bmp", &scripts);
    EXPECT_EQ(narrator.Caption(), "A hill.");
    narrator.Page("", "\x82\x60", false);
    narrator.Page("", "\x82\x61", false);
    ASSERT_EQ(voice.said.size(), 3u);
    EXPECT_EQ(voice.said[0].text, "A hill.");
    EXPECT_TRUE(voice.said[0].interrupt);
    EXPECT_FALSE(voice.said[1].interrupt) << "the first page follows the description";
    EXPECT_TRUE(voice.said[2].interrupt) << "a later page stops the one before";

    narrator.Picture("sea.bmp", &scripts);
    EXPECT_EQ(narrator.Caption(), "") << "an undescribed picture has no caption";
    EXPECT_EQ(voice.said.size(), 3u);
    narrator.Picture("hill.bmp", &scripts);
    narrator.ClearPicture();
    EXPECT_EQ(narrator.Caption(), "");
    // The caption is kept with the option off: captions do not need the voice.
    LiveSettings().readAloud = false;
    narrator.Picture("hill.bmp", &scripts);
    EXPECT_EQ(narrator.Caption(), "A hill.");
    // The fourth entry is the second showing of hill.bmp; the third showing, with the option off,
    // adds none.
    EXPECT_EQ(voice.said.size(), 4u);
}

TEST(DescriptionTable, KeepsWellFormedRowsOnly) {
    // Dropped are the row without a name, the one without a description, the one without a tab and
    // the comment, even though it has a tab. The last row counts without a closing newline.
    const auto rows =
        ParseDescriptions("a.bmp\tOne\n\tno name\nb.bmp\t\nnotab\n# c.bmp\tx\nd.bmp\tTwo");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at("a.bmp"), "One");
    EXPECT_EQ(rows.at("d.bmp"), "Two");
}

TEST_F(ReadAloudTest, ALanguagesOverlayPackGivesItsOwnDescriptions) {
    test::ScratchDir base, overlay;
    test::WriteFile(base / DescriptionEntry, {'h', '.', 'b', 'm', 'p', '\t', 'e', 'n', '\n'});
    PackArchive alone(base.Path().string());
    // The overlay path does not exist, so the lookup has to fall through to the base pack.
    OverlaidPack withoutTable(base.Path().string(), (overlay / "missing").string());
    narrator.Picture("h.bmp", &withoutTable);
    EXPECT_EQ(narrator.Caption(), "en") << "an overlay without a table keeps the base pack's";
    test::WriteFile(overlay / DescriptionEntry, {'h', '.', 'b', 'm', 'p', '\t', 'j', 'a', '\n'});
    OverlaidPack translated(base.Path().string(), overlay.Path().string());
    // The picture name is the same as before, so the description must come from the pack passed
    // in, not from one remembered by name.
    narrator.Picture("h.bmp", &translated);
    EXPECT_EQ(narrator.Caption(), "ja");
    EXPECT_EQ(voice.said.back().text, "ja");
}

} // namespace
} // namespace torivela
