// The story loader: compiled program, voiced lines with their speakers'
// voices, and the errors that keep a voice from going unspoken.
#include "content/story/StoryBuild.h"
#include "tools/script/lib/ShiftJis.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torivela::content {
namespace {

class StoryBuildTest : public ::testing::Test {
protected:
    void Write(const std::string& script, const std::string& cast) {
        std::filesystem::create_directories(dir / "story");
        std::ofstream(dir / "story" / "Torivela.tvs") << script;
        std::ofstream(dir / "story" / "voices.txt") << cast;
    }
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
    EXPECT_EQ(story.voices[0].text, "The island sleeps. Quietly.");
    EXPECT_EQ(story.voices[0].voiceStyle, 2);
    EXPECT_EQ(story.voices[1].file, "12.wav");
    EXPECT_EQ(story.voices[1].text, "Good morning!");
    EXPECT_EQ(story.voices[1].voiceStyle, 1);
}

TEST_F(StoryBuildTest, RefusesWhatWouldLeaveAVoiceOrLineBroken) {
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
        for (size_t i = 0; i < v.text.size();) {
            char32_t c = 0;
            const size_t length = tools::DecodeUtf8(v.text, i, c);
            ASSERT_NE(length, 0u) << v.file;
            text += c;
            i += length;
        }
        for (char32_t c : text) {
            const bool kana = c >= 0x3041 && c <= 0x30FF;
            const bool mark = c == U' ' || c == U'、' || c == U'。' || c == U'！' || c == U'？';
            EXPECT_TRUE(kana || mark) << v.file << " has U+" << std::hex << unsigned(c);
        }
    }
}

TEST_F(StoryBuildTest, ATranslationNeedsAReadingForEachVoice) {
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
    std::ofstream(dir / "story" / "voices.xx.txt") << "4\tこんにちわ\n";
    const Story story = LoadTranslatedStory(dir.Path(), "xx");
    ASSERT_EQ(story.voices.size(), 1u);
    EXPECT_EQ(story.voices[0].text, "こんにちわ");
    EXPECT_EQ(story.voices[0].voiceStyle, 1);
}

} // namespace
} // namespace torivela::content
