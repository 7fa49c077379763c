// The settings text: every key read, bad lines reported with file, line, key
// and default, and one key rewritten keeping the rest of the file.
#include "framework/Settings.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

TEST(Settings, ReadsEveryKey) {
    Settings s;
    std::vector<std::string> problems;
    ReadSettings("# my settings\n[game]\nfullscreen = no\r\nscale=3\n integer_scale = 1 \n"
                 "music_volume = 40\neffects_volume = 0\nmute = true\nlanguage = ja\n; done\n",
                 "t.ini", s, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.integerScale);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.language, "ja");
}

TEST(Settings, BadLinesAreReportedAndKeepTheDefault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"scale = 0",
         "c.ini:2: bad value \"0\" for scale (a whole number from 1 to 16); using the default 1"},
        {"scale = 2x", "c.ini:2: bad value \"2x\" for scale"},
        {"music_volume = 101", "c.ini:2: bad value \"101\" for music_volume (a whole number from 0 "
                               "to 100); using the default 100"},
        {"fullscreen = maybe",
         "c.ini:2: bad value \"maybe\" for fullscreen (0 or 1); using the default 1"},
        {"volume = 3", "c.ini:2: unknown key volume; ignored"},
        // A language code becomes part of a pack's file name: never a path.
        {"language = ../ja", "c.ini:2: bad value \"../ja\" for language (a language code such "
                             "as en or ja); using the default en"},
        {"scale 2", "c.ini:2: not a `key = value` line; ignored"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::vector<std::string> problems;
        ReadSettings(std::string("mute = 1\n") + c.text + "\n", "c.ini", s, problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
        EXPECT_EQ(s.scale, 1) << c.text;
        EXPECT_EQ(s.musicVolume, 100) << c.text;
        EXPECT_TRUE(s.fullScreen) << c.text;
        EXPECT_TRUE(s.mute) << "good lines still apply";
    }
}

TEST(Settings, ReadsThePanelsKeys) {
    Settings s;
    std::vector<std::string> problems;
    ReadSettings("text_speed = instant\nauto_advance = 1\npause_when_inactive = yes\n"
                 "swap_mouse_buttons = 1\npointer_speed = 150\ntext_speed = quick\n",
                 "p.ini", s, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "p.ini:6: bad value \"quick\" for text_speed (slow, normal, fast or "
                           "instant); using the default normal");
    EXPECT_EQ(s.textSpeed, TextSpeed::Instant);
    EXPECT_TRUE(s.autoAdvance);
    EXPECT_TRUE(s.pauseInactive);
    EXPECT_TRUE(s.swapMouseButtons);
    EXPECT_EQ(s.pointerSpeed, 150);
    // Every key writes what it reads back.
    Settings back;
    for (const SettingKey& key : SettingKeys())
        EXPECT_TRUE(key.set(key.get(s), back)) << key.name;
    EXPECT_TRUE(back == s);
}

// The panel keeps each change with WithSetting: a player's comments, the
// order of the lines and keys this version does not know all stay.
TEST(Settings, RewritingKeepsCommentsOrderAndUnknownKeys) {
    const std::string mine = "# my torivela\n; colours later\ncolour_theme = dark\n\n"
                             "music_volume = 80   \n[extra]\nlanguage = en\n";
    std::string text = WithSetting(mine, "language", "ja");
    text = WithSetting(text, "text_speed", "fast");
    text = WithSetting(text, "music_volume", "70");
    EXPECT_EQ(text, "# my torivela\n; colours later\ncolour_theme = dark\n\n"
                    "music_volume = 70\n[extra]\nlanguage = ja\ntext_speed = fast\n");
}

// A key's last line wins; its earlier lines are not applied, so a binding
// that is set twice cannot move another action's key on the way.
TEST(Settings, OnlyTheLastLineOfAKeyApplies) {
    Settings once, twice;
    std::vector<std::string> problems;
    ReadSettings("options_key = 1\nscreenshot_key = 9\n", "x", once, problems);
    EXPECT_TRUE(problems.empty());
    ReadSettings("options_key = 1\nscreenshot_key = 1\nscreenshot_key = 9\n", "x", twice,
                 problems);
    for (const SettingKey& key : SettingKeys())
        EXPECT_EQ(key.get(twice), key.get(once)) << key.name;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "x:2: screenshot_key is set again on line 3; this line is ignored");
}

TEST(Settings, WithSettingReplacesOrAddsOneKey) {
    EXPECT_EQ(WithSetting("", "fullscreen", "0"), "fullscreen = 0\n");
    EXPECT_EQ(WithSetting("# mine\nscale = 2\n", "fullscreen", "0"),
              "# mine\nscale = 2\nfullscreen = 0\n");
    EXPECT_EQ(WithSetting("fullscreen=1\n# keep\nfullscreen = 1\nmute = 1", "fullscreen", "0"),
              "# keep\nfullscreen = 0\nmute = 1\n");
    // The result reads back as written.
    Settings s;
    std::vector<std::string> problems;
    ReadSettings(WithSetting("scale = 2\n", "fullscreen", "0"), "x", s, problems);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.scale, 2);
}

} // namespace
} // namespace torivela
