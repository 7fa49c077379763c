// The options panel's rows over the settings: numbers stop at their ends,
// choices and switches wrap, reset rows reset, and "normal" text speed types
// one cell a frame as the dialogue always did.
#include "framework/SettingRows.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Checks how the options panel edits a Settings value through ChangeRow, and the texts and typing
// speeds that go with it. A step of -1 or 1 moves a row left or right and 0 stands for the Return
// key; the result tells whether the settings changed. Numbers clamp and ignore Return, choices and
// switches wrap and accept it, and reset rows react to nothing else.
TEST(SettingRows, NumbersStopAtTheirEndsInStepsOfTen) {
    Settings s;
    EXPECT_FALSE(ChangeRow(SettingRow::MusicVolume, 1, s)) << "100 is the top";
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_TRUE(ChangeRow(SettingRow::MusicVolume, -1, s));
    EXPECT_EQ(s.musicVolume, 90);
    s.effectsVolume = 5; // a value off the steps from the file
    // A full step from 5 would give -5; it is cut to 0 and still counts as a change. The next step
    // finds 0 already there and returns false.
    EXPECT_TRUE(ChangeRow(SettingRow::EffectsVolume, -1, s));
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_FALSE(ChangeRow(SettingRow::EffectsVolume, -1, s));
    EXPECT_FALSE(ChangeRow(SettingRow::EffectsVolume, 0, s)) << "Return leaves a number alone";
    s.pointerSpeed = 400;
    EXPECT_FALSE(ChangeRow(SettingRow::PointerSpeed, 1, s));
    s.pointerSpeed = 25;
    EXPECT_FALSE(ChangeRow(SettingRow::PointerSpeed, -1, s));
    EXPECT_TRUE(ChangeRow(SettingRow::PointerSpeed, 1, s));
    // Pointer speed runs from 25 to 400, and one step up from 25 gives 50, not 35.
    EXPECT_EQ(s.pointerSpeed, 50);
}

TEST(SettingRows, ChoicesAndSwitchesWrap) {
    Settings s;
    ASSERT_TRUE(ChangeRow(SettingRow::Language, 1, s));
    EXPECT_EQ(s.language, "ja");
    ChangeRow(SettingRow::Language, 1, s);
    EXPECT_EQ(s.language, "en");
    ChangeRow(SettingRow::Language, -1, s);
    EXPECT_EQ(s.language, "ja");
    s.language = "fr"; // a language the panel does not offer moves to the first one after it
    ChangeRow(SettingRow::Language, 1, s);
    EXPECT_EQ(s.language, "ja");

    ChangeRow(SettingRow::TextSpeed, -1, s);
    EXPECT_EQ(s.textSpeed, TextSpeed::Slow);
    // Slow is the first choice, so stepping back wraps to Instant, the last. Return then moves
    // forward and wraps to Slow again.
    ChangeRow(SettingRow::TextSpeed, -1, s);
    EXPECT_EQ(s.textSpeed, TextSpeed::Instant);
    ChangeRow(SettingRow::TextSpeed, 0, s);
    EXPECT_EQ(s.textSpeed, TextSpeed::Slow);

    for (SettingRow row :
         {SettingRow::FullScreen, SettingRow::WholeMultiples, SettingRow::AutoAdvance,
          SettingRow::PauseInactive, SettingRow::SwapMouseButtons}) {
        // Each step is made twice and must end where it began, so this copy stays valid for all
        // three steps and the next row starts from unchanged settings.
        const Settings before = s;
        for (int32_t step : {-1, 1, 0}) {
            EXPECT_TRUE(ChangeRow(row, step, s));
            EXPECT_FALSE(before == s) << static_cast<int>(row) << " step " << step;
            ChangeRow(row, step, s);
            EXPECT_TRUE(before == s) << static_cast<int>(row) << " step " << step;
        }
    }
}

TEST(SettingRows, ResetRowsResetOnlyTheirPart) {
    Settings s;
    s.language = "ja";
    s.musicVolume = 30;
    s.swapMouseButtons = true;
    s.pointerSpeed = 200;
    EXPECT_FALSE(ChangeRow(SettingRow::ResetControls, 1, s)) << "only Return resets";
    EXPECT_TRUE(ChangeRow(SettingRow::ResetControls, 0, s));
    EXPECT_FALSE(s.swapMouseButtons);
    EXPECT_EQ(s.pointerSpeed, 100);
    EXPECT_EQ(s.language, "ja");
    EXPECT_EQ(s.musicVolume, 30);
    // A reset reports a change only if a value differed, so the second one returns false.
    EXPECT_FALSE(ChangeRow(SettingRow::ResetControls, 0, s)) << "nothing left to reset";
    EXPECT_TRUE(ChangeRow(SettingRow::ResetAll, 0, s));
    EXPECT_TRUE(s == Settings{});
    EXPECT_FALSE(ChangeRow(SettingRow::ResetAll, 0, s));
}

TEST(SettingRows, EveryRowHasTextInBothLanguages) {
    const Settings s;
    for (int32_t i = 0; i < SettingRowCount; ++i) {
        const auto row = static_cast<SettingRow>(i);
        for (bool japanese : {false, true}) {
            EXPECT_FALSE(RowLabel(row, japanese).empty()) << i;
            EXPECT_FALSE(RowValue(row, s, japanese).empty()) << i;
        }
        // Japanese labels are Shift-JIS: a lead byte first, never the English text.
        EXPECT_NE(RowLabel(row, true), RowLabel(row, false)) << i;
        // An English label would fail here, since ASCII letters lie below 0x80: 'M' is 0x4D.
        EXPECT_GE(static_cast<unsigned char>(RowLabel(row, true)[0]), 0x81u) << i;
    }
}

TEST(TypingDelay, NormalIsOneCellAFrameAndTheOthersScaleIt) {
    for (int32_t i = 0; i < 200; ++i) {
        EXPECT_EQ(TypingDelay(TextSpeed::Normal, i), i);
        EXPECT_EQ(TypingDelay(TextSpeed::Slow, i), 2 * i);
        // Halves are rounded down, so two cells share a frame: cells 6 and 7 both wait 3 frames.
        // For cell 7 the four speeds give 7, 14, 3 and 0.
        EXPECT_EQ(TypingDelay(TextSpeed::Fast, i), i / 2);
        EXPECT_EQ(TypingDelay(TextSpeed::Instant, i), 0);
    }
}

} // namespace
} // namespace torivela
