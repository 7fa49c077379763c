// The dialogue history: the last 50 pages, each in the language it was shown
// in, its text without the control codes and split at its new lines.
#include "framework/DialogueHistory.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using Lines = std::vector<std::string>;

TEST(DialogueHistory, KeepsTheLastFiftyPagesInTheirLanguages) {
    DialogueHistory history;
    for (int i = 0; i < 120; ++i) {
        history.SetLanguage(i < 100 ? "en" : "ja");
        history.Add(i % 2 ? "MIRA" : "", std::to_string(1000 + i));
    }
    ASSERT_EQ(history.Size(), DialogueHistory::Capacity);
    EXPECT_EQ(history.Page(0).lines, Lines{"1070"});
    EXPECT_EQ(history.Page(49).lines, Lines{"1119"});
    EXPECT_EQ(history.Page(0).language, "en");
    EXPECT_EQ(history.Page(29).language, "en");
    EXPECT_EQ(history.Page(30).language, "ja");
    EXPECT_EQ(history.Page(49).speaker, "MIRA");
    EXPECT_EQ(history.Page(48).speaker, "");
}

TEST(DialogueHistory, PlainLinesDropTheControlCodes) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // Codes are read where a cell starts, as the dialogue does; "\x81\x40"
    // is one full-width cell whose trail byte is '@'.
    const Case cases[] = {
        {"Hello!", {"Hello!"}},
        {"@cb Red", {" Red"}},
        {"ab@ncd@n", {"ab", "cd", ""}},
        {"@s24Big!@p01ok", {"Big!ok"}},
        {"@v0123Said!!", {"Said!!"}},
        {"\x82\xA0\x81\x40@n\x82\xA2", {"\x82\xA0\x81\x40", "\x82\xA2"}},
        {"cu@", {"cu"}},
        {"odd", {"od"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainLines(c.text), c.lines) << c.text;
}

} // namespace
} // namespace torivela
