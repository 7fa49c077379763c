// The Access settings: their keys in the file (off by default, bad values
// kept at the default) and their rows in the panel.
#include "framework/SettingRows.h"
#include "framework/Settings.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// The Access options are checked along both ways a value can change: ReadSettings parses file text
// into a Settings, and ChangeRow applies one step of a panel row. Results are often compared with
// a whole default Settings, so a change to some other compared field shows up too. ReadSettings
// reports bad values through the `problems` list, which the loops empty or create anew for each
// case. The last argument of RowValue and RowLabel selects the Japanese text.
TEST(AccessSettings, OffByDefaultAndReadFromTheFile) {
    const Settings defaults;
    EXPECT_EQ(defaults.pointerSize, 1);
    EXPECT_FALSE(defaults.highContrastBox);
    EXPECT_FALSE(defaults.playerMarker);

    Settings s;
    std::vector<std::string> problems;
    // A switch accepts both "on" and "1".
    ReadSettings("pointer_size = 3\nhigh_contrast_box = on\nplayer_marker = 1\n", "a.ini", s,
                 problems);
    // front() is evaluated only when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.pointerSize, 3);
    EXPECT_TRUE(s.highContrastBox);
    EXPECT_TRUE(s.playerMarker);
    // The file form is the bare number; the panel shows the same value as "3x".
    EXPECT_EQ(FindSettingKey("pointer_size")->get(s), "3");

    // 0 and 4 lie just outside the range 1 to 3, and 2 is no switch value. Each gives one problem
    // and leaves the default.
    for (const char* bad : {"pointer_size = 0", "pointer_size = 4", "player_marker = 2"}) {
        Settings t;
        problems.clear();
        ReadSettings(bad, "a.ini", t, problems);
        EXPECT_EQ(problems.size(), 1u) << bad;
        EXPECT_TRUE(t == Settings{}) << bad;
    }
}

TEST(AccessSettings, RowsStepStopAndFlip) {
    Settings s;
    // ChangeRow returns whether anything changed. At either end of the range it returns false and
    // does not wrap.
    EXPECT_FALSE(ChangeRow(SettingRow::PointerSize, -1, s)) << "1x is the smallest";
    EXPECT_TRUE(ChangeRow(SettingRow::PointerSize, 1, s));
    EXPECT_TRUE(ChangeRow(SettingRow::PointerSize, 1, s));
    EXPECT_EQ(s.pointerSize, 3);
    EXPECT_FALSE(ChangeRow(SettingRow::PointerSize, 1, s)) << "3x is the largest";
    EXPECT_EQ(RowValue(SettingRow::PointerSize, s, false), "3x");
    for (SettingRow row : {SettingRow::HighContrastBox, SettingRow::PlayerMarker}) {
        // A step of 0 is enough to flip a switch.
        EXPECT_TRUE(ChangeRow(row, 0, s));
        EXPECT_EQ(RowValue(row, s, false), "On");
    }
    EXPECT_TRUE(s.highContrastBox && s.playerMarker);
    // Resetting the controls leaves the Access rows; resetting everything turns them off.
    ChangeRow(SettingRow::ResetControls, 0, s);
    // The result of the controls reset is not checked: the bindings are still at their defaults
    // here, and such a reset returns false.
    EXPECT_EQ(s.pointerSize, 3);
    EXPECT_TRUE(ChangeRow(SettingRow::ResetAll, 0, s));
    EXPECT_TRUE(s == Settings{});
}

TEST(AccessSettings, ReadAloudRateAndCaptions) {
    const Settings defaults;
    EXPECT_FALSE(defaults.readAloud);
    EXPECT_EQ(defaults.speechRate, 100);
    EXPECT_FALSE(defaults.captions);

    Settings s;
    std::vector<std::string> problems;
    ReadSettings("read_aloud = 1\nspeech_rate = 150\ncaptions = on\n", "a.ini", s, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.readAloud && s.captions);
    EXPECT_EQ(s.speechRate, 150);
    // 49 and 201 lie just outside the range 50 to 200.
    for (const char* bad : {"speech_rate = 49", "speech_rate = 201", "read_aloud = 3"}) {
        Settings t;
        problems.clear();
        ReadSettings(bad, "a.ini", t, problems);
        EXPECT_EQ(problems.size(), 1u) << bad;
        EXPECT_TRUE(t == Settings{}) << bad;
    }

    Settings r;
    // From 100 it takes ten steps to reach 200; the other ten must leave it there.
    for (int i = 0; i < 20; ++i)
        ChangeRow(SettingRow::SpeechRate, 1, r);
    EXPECT_EQ(r.speechRate, 200) << "steps of 10 stop at 200";
    EXPECT_FALSE(ChangeRow(SettingRow::SpeechRate, 1, r));
    EXPECT_EQ(RowValue(SettingRow::SpeechRate, r, false), "200%");
    // From 200 down to 50 is fifteen steps, so the last five are refused.
    for (int i = 0; i < 20; ++i)
        ChangeRow(SettingRow::SpeechRate, -1, r);
    EXPECT_EQ(r.speechRate, 50);
    for (SettingRow row : {SettingRow::ReadAloud, SettingRow::Captions}) {
        EXPECT_TRUE(ChangeRow(row, 0, r));
        EXPECT_EQ(RowValue(row, r, false), "On");
    }
    EXPECT_EQ(RowLabel(SettingRow::ReadAloud, false), "Access: read aloud");
    EXPECT_TRUE(ChangeRow(SettingRow::ResetAll, 0, r));
    EXPECT_TRUE(r == Settings{});
}

// The hold-free, keyboard and larger-text switches: off by default, read
// from the file, flipped by their rows and named in either language.
TEST(AccessSettings, HoldFreeKeyboardAndLargerTextSwitches) {
    // Each entry ties a file key, a panel row and a member pointer together, so one loop checks
    // that all three reach the same setting.
    const struct {
        const char* key;
        SettingRow row;
        bool Settings::*field;
    } switches[] = {
        {"toggle_walk", SettingRow::ToggleWalk, &Settings::toggleWalk},
        {"toggle_run", SettingRow::ToggleRun, &Settings::toggleRun},
        {"aim_assist", SettingRow::AimAssist, &Settings::aimAssist},
        {"large_text", SettingRow::LargeText, &Settings::largeText},
        {"keyboard_pointer", SettingRow::KeyboardPointer, &Settings::keyboardPointer},
    };
    for (const auto& s : switches) {
        EXPECT_FALSE(Settings{}.*s.field) << s.key;
        Settings read;
        std::vector<std::string> problems;
        ReadSettings(std::string(s.key) + " = on\n", "a.ini", read, problems);
        EXPECT_TRUE(problems.empty()) << s.key;
        EXPECT_TRUE(read.*s.field) << s.key;
        Settings flipped;
        // Flips as well: a switch ignores the direction of the step.
        EXPECT_TRUE(ChangeRow(s.row, -1, flipped));
        // Whole settings are compared, so the key and the row must change the same field and no
        // other compared one.
        EXPECT_EQ(flipped, read) << s.key;
        // Japanese text is Shift-JIS, two bytes per character: 83 49, then 83 93.
        EXPECT_EQ(RowValue(s.row, flipped, true), "\x83\x49\x83\x93") << s.key; // オン
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(RowLabel(s.row, false).rfind("Access: ", 0), 0u) << s.key;
        EXPECT_FALSE(RowLabel(s.row, true).empty());
    }
}

} // namespace
} // namespace torivela
