// The story loader: compiled program, voiced lines with their speakers'
// voices, and the errors that keep a voice from going unspoken.
#include "content/story/StoryBuild.h"
#include "tools/script/lib/ShiftJis.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torivela::content {
namespace {

// Each test writes a small story tree into its own scratch directory, loads it and checks either
// the resulting Story or the text of the runtime_error. The fixture writes the base script and
// cast, and tests of translations add their table and readings beside them before loading. Files
// must be in place before the load, and a later write replaces a file for the next load. The
// StoryTest cases instead load the shipped content, or run the build tool on a copy of it with one
// line removed.
class StoryBuildTest : public ::testing::Test {
protected:
    // The unnamed streams close at the end of their statements, so both files are complete on
    // return. Opening truncates, so a second call replaces the script and cast but leaves any
    // translation files alone.
    void Write(const std::string& script, const std::string& cast) {
        std::filesystem::create_directories(dir / "story");
        std::ofstream(dir / "story" / "Torivela.tvs") << script;
        std::ofstream(dir / "story" / "voices.txt") << cast;
    }
    // An empty result means the load succeeded, so searching it for an expected message fails the
    // test. Exceptions not derived from runtime_error pass through to gtest.
    std::string LoadError() {
        try {
            LoadStory(dir.Path());
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    test::ScratchDir dir;
};

TEST_F(StoryBuildTest, FindsVoicedLinesWithTheirSpeakersVoices) {
    // Four say lines yield two voices: the untagged line gives none, and the second use of voice
    // 12 adds no entry, so the first text stands. A say without a speaker falls to Narrator.
    Write("*story\n"
          "window open\n"
          "say \"{voice 7}The island {red}sleeps.{n}Quietly.\"\n"
          "say \"Mira\", \"{voice 12}Good morning!\"\n"
          "say \"Mira\" \"Not spoken.\"\n"
          "say \"Mira\" \"{voice 12}Said twice, spoken once.\"\n"
          "*endless\nstage 5\n",
          "# speaker style\nNarrator 2\nMira 1  # the heroine\n");
    const Story story = LoadStory(dir.Path());
    EXPECT_FALSE(story.compiled.program.empty());
    ASSERT_EQ(story.voices.size(), 2u);
    EXPECT_EQ(story.voices[0].file, "7.wav");
    EXPECT_EQ(story.voices[0].speaker, "Narrator");
    // The colour tag vanishes and {n} turns into a space, so the words on both sides of the break
    // stay apart when spoken.
    EXPECT_EQ(story.voices[0].text, "The island sleeps. Quietly.");
    EXPECT_EQ(story.voices[0].voiceStyle, 2);
    EXPECT_EQ(story.voices[1].file, "12.wav");
    EXPECT_EQ(story.voices[1].text, "Good morning!");
    EXPECT_EQ(story.voices[1].voiceStyle, 1);
}

TEST_F(StoryBuildTest, RefusesWhatWouldLeaveAVoiceOrLineBroken) {
    // In order: a speaker missing from the cast, a voice tag in the second half of a joined
    // string, a cast line without its style number, and a compile error that must carry file, line
    // and column.
    const struct {
        std::string script, cast, error;
    } cases[] = {
        {"say \"Kai\" \"{voice 3}Hello\"\n", "Mira 1\n", "speaker \"Kai\" has no voice"},
        {"say \"Kai\" \"Hi \" +\n \"{voice 3}there\"\n", "Kai 0\n", "is not on a line of its own"},
        {"say \"Kai\" \"{voice 3}Hello\"\n", "Kai\n", "expected a speaker and a voice style"},
        {"stage\n", "", "Torivela.tvs:1:1:"},
    };
    for (const auto& c : cases) {
        Write(c.script, c.cast);
        EXPECT_NE(LoadError().find(c.error), std::string::npos) << c.script << " gave " << LoadError();
    }
}

TEST(StoryTest, TheShippedStoryLoadsWithVoicesInEveryChapter) {
    const Story story = LoadStory(TORIVELA_CONTENT_DIR);
    EXPECT_TRUE(story.compiled.warnings.empty());
    // One file is looked up per hundred, so a whole missing group shows, while a gap further
    // inside a group does not.
    for (const char* file : {"101.wav", "201.wav", "301.wav", "401.wav", "501.wav", "601.wav"}) {
        EXPECT_TRUE(std::any_of(story.voices.begin(), story.voices.end(),
                                [&](const VoicedLine& v) { return v.file == file; }))
            << file;
    }
}

TEST(StoryTest, TheShippedJapaneseStoryHasAKanaReadingForEveryVoice) {
    const Story en = LoadStory(TORIVELA_CONTENT_DIR);
    const Story ja = LoadTranslatedStory(TORIVELA_CONTENT_DIR, "ja");
    EXPECT_NE(ja.compiled.program, en.compiled.program);
    ASSERT_EQ(ja.voices.size(), en.voices.size());
    // espeak-ng's Japanese voice reads kana; a kanji would be spelt out.
    for (const VoicedLine& v : ja.voices) {
        std::u32string text;
        // The index moves by the length of each decoded character. Zero marks undecodable bytes,
        // and the assertion must end the test there because the loop would otherwise never
        // advance.
        for (size_t i = 0; i < v.text.size();) {
            char32_t c = 0;
            const size_t length = tools::DecodeUtf8(v.text, i, c);
            ASSERT_NE(length, 0u) << v.file;
            text += c;
            i += length;
        }
        for (char32_t c : text) {
            // The range spans hiragana and katakana, including the long vowel mark at U+30FC. A
            // kanji such as 丘 (U+4E18) falls outside it.
            const bool kana = c >= 0x3041 && c <= 0x30FF;
            const bool mark = c == U' ' || c == U'、' || c == U'。' || c == U'！' || c == U'？';
            EXPECT_TRUE(kana || mark) << v.file << " has U+" << std::hex << unsigned(c);
        }
    }
}

TEST_F(StoryBuildTest, ATranslationNeedsAReadingForEachVoice) {
    // The say command is on the script's third line, which is why the table's key below is
    // "Torivela.tvs:3 Mira". That row is the table's second line, the position the error must
    // report.
    Write("*story\nwindow open\nsay \"Mira\" \"{voice 4}Hello\"\n", "Mira 1\n");
    std::ofstream(dir / "story" / "Torivela.xx.tsv")
        << "speaker:Mira\tミラ\nTorivela.tvs:3 Mira\t{voice 4}こんにちは\n";
    std::ofstream(dir / "story" / "voices.xx.txt") << "# none yet\n";
    try {
        LoadTranslatedStory(dir.Path(), "xx");
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Torivela.xx.tsv:2: voice 4.wav has no reading"),
                  std::string::npos)
            << e.what();
    }
    // The reading ends in わ where the displayed line ends in は, so the check below proves that the
    // spoken text comes from this file. The style still comes from the base cast's "Mira 1".
    std::ofstream(dir / "story" / "voices.xx.txt") << "4\tこんにちわ\n";
    const Story story = LoadTranslatedStory(dir.Path(), "xx");
    ASSERT_EQ(story.voices.size(), 1u);
    EXPECT_EQ(story.voices[0].text, "こんにちわ");
    EXPECT_EQ(story.voices[0].voiceStyle, 1);
}

TEST_F(StoryBuildTest, EveryPictureShownAndTheTitleNeedADescription) {
    const std::string describeTitle = "describe \"Title.bmp\", \"The title.\"\n";
    const std::string describeHill = "describe \"hill.bmp\", \"A green hill.\"\n";
    // The same picture is shown by two commands but gets one row in the table. Title.bmp is needed
    // although no command here shows it.
    const std::string script = "*story\npicture \"hill.bmp\", 4\nbackground \"hill.bmp\"\n";
    Write(script + describeTitle + describeHill, "");
    EXPECT_EQ(DescriptionTable(LoadStory(dir.Path())),
              "Title.bmp\tThe title.\nhill.bmp\tA green hill.\n");

    const struct {
        std::string script, error;
    } cases[] = {
        {script + describeTitle, ":2: the picture \"hill.bmp\" has no description"},
        {script + describeHill, "the picture \"Title.bmp\" has no description"},
        {script + describeTitle + "describe \"hill.bmp\", \"\"\n",
         "the description of the picture \"hill.bmp\" is empty"},
    };
    for (const auto& c : cases) {
        Write(c.script, "");
        try {
            DescriptionTable(LoadStory(dir.Path()));
            ADD_FAILURE() << c.script << " passed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // LoadError never asks for the table, so the duplicate has to be refused by the load itself.
    Write(script + describeTitle + describeHill + describeHill, "");
    EXPECT_NE(LoadError().find("picture 'hill.bmp' described twice"), std::string::npos)
        << LoadError();
}

TEST_F(StoryBuildTest, ATranslationDescribesEveryPictureThroughItsTable) {
    Write("*story\npicture \"hill.bmp\", 4\ndescribe \"Title.bmp\", \"The title.\"\n"
          "describe \"hill.bmp\", \"A green hill.\"\n",
          "");
    std::ofstream(dir / "story" / "voices.xx.txt") << "# none\n";
    std::ofstream(dir / "story" / "Torivela.xx.tsv")
        << "describe:Title.bmp\tタイトル\ndescribe:hill.bmp\t緑の丘\n";
    const std::string table = DescriptionTable(LoadTranslatedStory(dir.Path(), "xx"));
    // The table is expected in Shift-JIS, not the UTF-8 of the source files. Each conversion is
    // dereferenced unchecked, so a character used here must have a Shift-JIS form.
    EXPECT_EQ(table, "Title.bmp\t" + *tools::ToShiftJis(U'タ') + *tools::ToShiftJis(U'イ') +
                         *tools::ToShiftJis(U'ト') + *tools::ToShiftJis(U'ル') + "\nhill.bmp\t" +
                         *tools::ToShiftJis(U'緑') + *tools::ToShiftJis(U'の') +
                         *tools::ToShiftJis(U'丘') + "\n");
    // Only the title's row is left, and the load alone must throw, before any table is requested.
    std::ofstream(dir / "story" / "Torivela.xx.tsv") << "describe:Title.bmp\tタイトル\n";
    try {
        LoadTranslatedStory(dir.Path(), "xx");
        ADD_FAILURE() << "loaded without the hill's description";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "no translation of the description of the picture 'hill.bmp'"),
                  std::string::npos)
            << e.what();
    }
}

// `tvtool content build` stops at once, naming the picture, when the shipped
// story loses a description in either language.
TEST(StoryTest, TheContentBuildFailsOnAMissingDescription) {
    const std::filesystem::path shipped = std::filesystem::path(TORIVELA_CONTENT_DIR) / "story";
    const struct {
        const char* file;
        const char* dropped;
        const char* error;
    } cases[] = {
        {"Torivela.tvs", "describe \"ev_tower.bmp\"",
         "the picture \"ev_tower.bmp\" has no description"},
        {"Torivela.ja.tsv", "describe:ev_market.bmp\t",
         "no translation of the description of the picture 'ev_market.bmp'"},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps one removed line from affecting the next, and the
        // shipped files are only read.
        test::ScratchDir dir;
        std::filesystem::copy(shipped, dir / "story");
        std::ifstream in(shipped / c.file);
        std::string kept, line;
        bool dropped = false;
        while (std::getline(in, line)) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind(c.dropped, 0) == 0) {
                dropped = true;
                continue;
            }
            kept += line + "\n";
        }
        // If the shipped text changes and the prefix no longer matches, the build would run on an
        // intact story, so the case stops here.
        ASSERT_TRUE(dropped) << c.dropped;
        std::ofstream(dir / "story" / c.file) << kept;
        const test::CommandResult build =
            test::RunCommand(std::string(TORIVELA_TVTOOL) + " content build --source " +
                             dir.Path().string() + " --out " + (dir / "out").string() + " 2>&1");
        EXPECT_NE(build.status, 0);
        EXPECT_NE(build.output.find(c.error), std::string::npos) << build.output;
        // A failed build must not leave a data file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "Data.tpf"));
    }
}

TEST(StoryTest, TheShippedStoryDescribesEveryPictureInBothLanguages) {
    const std::string en = DescriptionTable(LoadStory(TORIVELA_CONTENT_DIR));
    const std::string ja = DescriptionTable(LoadTranslatedStory(TORIVELA_CONTENT_DIR, "ja"));
    for (const char* picture : {"Title.bmp", "ev_island.bmp", "ev_workshop.bmp", "ev_market.bmp",
                                "ev_forest.bmp", "ev_tower.bmp", "ev_festival.bmp"}) {
        // The tab ties the match to a name directly followed by its description column.
        EXPECT_NE(en.find(std::string(picture) + "\t"), std::string::npos) << picture;
        EXPECT_NE(ja.find(std::string(picture) + "\t"), std::string::npos) << picture;
    }
    EXPECT_NE(en, ja) << "the Japanese table holds its own texts";
}

} // namespace
} // namespace torivela::content
