// Rebinding: a taken button or key swaps with its holder (in the panel and in
// the settings file), reset controls restores every binding, and the live
// devices are translated so that the game sees its default input.
#include "framework/Controls.h"
#include "framework/SettingRows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torivela {
namespace {

constexpr uint8_t Return = 0x1C, LeftCtrl = 0x1D, F1 = 0x3B, F3 = 0x3D, F12 = 0x58, Tab = 0x0F;
constexpr uint8_t Space = 0x39;

TEST(Controls, ATakenBindingSwapsWithItsHolder) {
    Settings s;
    BindKey(s, KeyAction::TurnPage, F1);
    EXPECT_EQ(s.keyBindings[0], F1);
    EXPECT_EQ(s.keyBindings[4], Return) << "options took turn page's key";
    BindPad(s, PadAction::Throw, 0);
    EXPECT_EQ(s.padBindings[2], 0);
    EXPECT_EQ(s.padBindings[0], 2) << "walk took X";
    // A key that is not offered (Escape) or a button past 12 changes nothing.
    const Settings before = s;
    BindKey(s, KeyAction::Skip, 0x01);
    BindPad(s, PadAction::Run, PadButtonCount);
    EXPECT_EQ(s, before);
    // The panel steps through the offered ones, swapping too, and wraps.
    Settings p;
    ASSERT_TRUE(ChangeRow(SettingRow::PageKey, 1, p)); // Return -> Space
    EXPECT_EQ(p.keyBindings[0], Space);
    ASSERT_TRUE(ChangeRow(SettingRow::PageKey, -1, p));
    ASSERT_TRUE(ChangeRow(SettingRow::PageKey, -1, p)); // wraps to the last, M
    EXPECT_EQ(KeyName(p.keyBindings[0]), "m");
    ASSERT_TRUE(ChangeRow(SettingRow::OptionsButton, 1, p)); // Start -> L stick
    EXPECT_EQ(RowValue(SettingRow::OptionsButton, p, false), "L stick");
    ASSERT_TRUE(ChangeRow(SettingRow::RunButton, -1, p)); // B -> A, walk gets B
    EXPECT_EQ(p.padBindings[1], 0);
    EXPECT_EQ(p.padBindings[0], 1);
    // Every action keeps a button and a key of its own.
    for (const Settings& any : {s, p}) {
        auto keys = any.keyBindings;
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
        auto pads = any.padBindings;
        std::sort(pads.begin(), pads.end());
        EXPECT_EQ(std::adjacent_find(pads.begin(), pads.end()), pads.end());
    }
}

TEST(Controls, TheFileBindsInItsOrderAndRejectsUnknownNames) {
    Settings s;
    std::vector<std::string> problems;
    ReadSettings("page_key = f1\nwalk_button = y\nrun_button = y\nskip_key = escape\n"
                 "throw_button = 13\n",
                 "t.ini", s, problems);
    EXPECT_EQ(s.keyBindings[0], F1);
    EXPECT_EQ(s.keyBindings[4], Return);
    EXPECT_EQ(s.padBindings[1], 3);
    EXPECT_EQ(s.padBindings[0], 1) << "run took walk's Y; walk got run's B";
    EXPECT_EQ(s.keyBindings[1], LeftCtrl);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("using the default lctrl"), std::string::npos) << problems[0];
    // What the file gets back reads as the same bindings.
    std::string text;
    for (const SettingKey& key : SettingKeys())
        text = WithSetting(text, key.name, key.get(s));
    Settings again;
    ReadSettings(text, "t.ini", again, problems);
    EXPECT_EQ(again, s);
}

TEST(Controls, ResetControlsRestoresEveryBinding) {
    Settings s;
    BindKey(s, KeyAction::Screenshot, Tab);
    BindPad(s, PadAction::Walk, 7);
    s.musicVolume = 30;
    ASSERT_TRUE(ChangeRow(SettingRow::ResetControls, 0, s));
    EXPECT_EQ(s.keyBindings, Settings{}.keyBindings);
    EXPECT_EQ(s.padBindings, Settings{}.padBindings);
    EXPECT_EQ(s.musicVolume, 30) << "only the controls";
    EXPECT_FALSE(ChangeRow(SettingRow::ResetControls, 0, s));
}

TEST(Controls, TheDevicesAreTranslatedToTheGamesInput) {
    KeyTable keys{};
    keys[Tab] = keys[F12] = keys[0x1E] = 0x80;
    // The defaults leave the devices alone.
    InputRemap none;
    EXPECT_TRUE(none.Identity());
    KeyTable same = keys;
    none.Keys(same);
    EXPECT_EQ(same, keys);
    EXPECT_EQ(none.Buttons(0xFFF), 0xFFFu);

    Settings s;
    BindKey(s, KeyAction::Screenshot, Tab); // Tab takes screenshots, F12 nothing
    BindKey(s, KeyAction::Debug, F1);       // F1 and F3 swap
    BindPad(s, PadAction::Throw, 3);        // Y throws, X nothing
    BindPad(s, PadAction::Walk, 1);         // A and B swap
    InputRemap remap(s);
    EXPECT_FALSE(remap.Identity());
    KeyTable game = keys;
    remap.Keys(game);
    EXPECT_EQ(game[F12], 0x80) << "from Tab";
    EXPECT_EQ(game[Tab], 0);
    EXPECT_EQ(game[0x1E], 0x80) << "a key with no action passes";
    KeyTable f1{};
    f1[F1] = 0x80;
    remap.Keys(f1);
    EXPECT_EQ(f1[F3], 0x80);
    EXPECT_EQ(f1[F1], 0);
    const uint32_t a = 1, b = 2, x = 4, y = 8, start = 1u << 7;
    EXPECT_EQ(remap.Buttons(y), x);
    EXPECT_EQ(remap.Buttons(x), 0u);
    EXPECT_EQ(remap.Buttons(a), b);
    EXPECT_EQ(remap.Buttons(b | start), a | start);
}

} // namespace
} // namespace torivela

namespace torivela {
namespace {

// The keys standing in for the mouse's buttons: bound like the other keys
// (a taken key swaps), pressing the buttons only with the keyboard pointer on,
// and read before the bindings move the game's keys.
TEST(Controls, KeysStandInForTheMouseButtonsWithTheKeyboardPointer) {
    constexpr uint8_t RightShift = 0x36, RightCtrl = 0x9D, Q = 0x10;
    const Settings defaults;
    EXPECT_EQ(defaults.keyBindings[static_cast<size_t>(KeyAction::Walk)], Space);
    EXPECT_EQ(defaults.keyBindings[static_cast<size_t>(KeyAction::Throw)], RightShift);
    EXPECT_EQ(defaults.keyBindings[static_cast<size_t>(KeyAction::Run)], RightCtrl);

    KeyTable keys{};
    keys[Space] = keys[RightShift] = keys[RightCtrl] = 0x80;
    std::array<bool, 3> buttons{};
    InputRemap off(defaults);
    KeyTable same = keys;
    off.MouseKeys(same, buttons);
    EXPECT_EQ(same, keys);
    EXPECT_EQ(buttons, (std::array<bool, 3>{}));

    Settings s;
    s.keyboardPointer = true;
    BindKey(s, KeyAction::TurnPage, Space); // walk gets Return
    BindKey(s, KeyAction::Run, Q);
    EXPECT_EQ(s.keyBindings[static_cast<size_t>(KeyAction::Walk)], Return);
    EXPECT_EQ(RowValue(SettingRow::WalkKey, s, false), "Return");
    EXPECT_EQ(RowValue(SettingRow::RunKey, s, false), "Q");
    InputRemap remap(s);
    const struct {
        uint8_t key;
        std::array<bool, 3> pressed; // left, right, middle
    } cases[] = {
        {Return, {true, false, false}}, {RightShift, {false, true, false}},
        {Q, {false, false, true}},      {RightCtrl, {false, false, false}}, // no longer run's
        {Space, {false, false, false}},                                     // the page key now
    };
    for (const auto& c : cases) {
        KeyTable table{};
        table[c.key] = 0x80;
        std::array<bool, 3> got{};
        remap.MouseKeys(table, got);
        remap.Keys(table);
        EXPECT_EQ(got, c.pressed) << KeyName(c.key);
        const bool taken = c.pressed[0] || c.pressed[1] || c.pressed[2];
        const bool anyKey = std::any_of(table.begin(), table.end(), [](uint8_t k) { return k; });
        EXPECT_EQ(anyKey, !taken) << KeyName(c.key) << ": a stand-in key is not also a key";
    }
    KeyTable space{};
    space[Space] = 0x80;
    std::array<bool, 3> none{};
    remap.MouseKeys(space, none);
    remap.Keys(space);
    EXPECT_EQ(space[Return], 0x80) << "Space turns pages as Return";

    // The panel's rows step them, swapping too; reset controls restores them.
    Settings p;
    ASSERT_TRUE(ChangeRow(SettingRow::ThrowKey, 1, p));
    ASSERT_TRUE(ChangeRow(SettingRow::WalkKey, -1, p));
    auto all = p.keyBindings;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    ASSERT_TRUE(ChangeRow(SettingRow::ResetControls, 0, p));
    EXPECT_EQ(p.keyBindings, defaults.keyBindings);
}

} // namespace
} // namespace torivela
