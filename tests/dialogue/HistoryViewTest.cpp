// The history view's input: the mouse wheel turned up asks for it, and the
// wheel scrolls it (up to older lines) within the lines there are.
#include "dialogue/HistoryView.h"
#include "framework/DialogueHistory.h"
#include "framework/InputSnapshot.h"
#include "framework/Settings.h"
#include "input/ScanCodes.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

TEST(HistoryView, TheWheelOpensAndScrollsIt) {
    inputSnapshot = InputSnapshot{};
    EXPECT_FALSE(HistoryView::OpenPressed());
    inputSnapshot.wheel = -1;
    EXPECT_FALSE(HistoryView::OpenPressed()) << "down does not open it";
    inputSnapshot.wheel = 1;
    EXPECT_TRUE(HistoryView::OpenPressed());

    DialogueHistory history;
    for (int i = 0; i < 15; ++i)
        history.Add("Name", "A line of the page."); // a speaker line and a text line each
    HistoryView view;
    view.Open(history);
    inputSnapshot.wheel = 3;
    view.Update(history);
    EXPECT_EQ(view.Scroll(), 3);
    inputSnapshot.wheel = -1;
    view.Update(history);
    EXPECT_EQ(view.Scroll(), 2);
    inputSnapshot.wheel = 1000;
    view.Update(history);
    const int32_t top = view.Scroll();
    EXPECT_GT(top, 2);
    EXPECT_LT(top, 30) << "stops at the oldest line";
    inputSnapshot.wheel = -1000;
    view.Update(history);
    EXPECT_EQ(view.Scroll(), 0) << "stops at the newest";
    EXPECT_TRUE(view.IsOpen());
    inputSnapshot = InputSnapshot{};
}

// Larger text: the view wraps each page anew in the larger cells and shows
// fewer, taller lines, so the same history scrolls further.
TEST(HistoryView, LargerTextWrapsThePagesAnew) {
    inputSnapshot = InputSnapshot{};
    DialogueHistory history;
    for (int i = 0; i < 12; ++i)
        history.Add("", "A page long enough for two lines in the larger text only, yes.");
    const auto oldest = [&](bool large) {
        LiveSettings().largeText = large;
        HistoryView view;
        view.Open(history);
        inputSnapshot.wheel = 1000;
        view.Update(history);
        inputSnapshot = InputSnapshot{};
        return view.Scroll();
    };
    const int32_t normal = oldest(false);
    const int32_t large = oldest(true);
    LiveSettings() = Settings{};
    // 12 lines in 20 visible; 24 lines in 15 visible.
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(large, 24 - (HistoryView::Height - 32) / 26);
}

// The skip (Left Ctrl, or the controller's left shoulder: the same input bit)
// is held through a story: it must never open the history.
TEST(HistoryView, OpensOnItsOwnInputsButNotOnTheSkip) {
    struct Case {
        const char* what;
        uint8_t key;
        uint32_t pad;
        bool opens;
    };
    const Case cases[] = {
        {"Page Up", scan::PageUp, 0, true},
        {"the controller's Back", 0, 0x10u << 6, true},
        {"Left Ctrl held to skip", scan::LeftControl, 0x10u << 4, false},
        {"the left shoulder held to skip", 0, 0x10u << 4, false},
    };
    for (const Case& c : cases) {
        inputSnapshot = InputSnapshot{};
        if (c.key) inputSnapshot.keys[c.key] = 0x80;
        inputSnapshot.padPressed = c.pad;
        EXPECT_EQ(HistoryView::OpenPressed(), c.opens) << c.what;
    }
    inputSnapshot = InputSnapshot{};
}

} // namespace
} // namespace torivela
