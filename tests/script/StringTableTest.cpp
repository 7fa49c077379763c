// The translator's table: listing a script's texts, reading a filled-in table
// and compiling with it, and the errors for missing, extra and unwrappable rows.
#include "tools/script/lib/ShiftJis.h"
#include "tools/script/lib/StringTable.h"

#include <gtest/gtest.h>


namespace torivela::tools {
namespace {

// Compiles a small script, lists its texts as a tab-separated table, matches filled-in tables
// against it and compiles again with the translation. The path is CompileScript, WriteStringTable,
// ReadStringTable, MatchStringTable and then CompileScript with the result. Errors appear at
// different stages: malformed rows throw while the table is read, missing or extra rows are
// collected while it is matched, and a text that does not fit throws when the script is compiled.
// Ids contain script line numbers, so inserting a line into this source changes the ids and
// messages expected below.
const std::string Source = "*story\n"
                           "window open\n"
                           "say \"Hello there.\"\n"
                           "say \"Mira\" \"{voice 4}Good {red}morning!\"\n"
                           "say \"Mira\", \"Bye.\"\n"
                           "end\n";

TEST(StringTable, ListsEverySayAndSpeakerWithItsPlace) {
    const std::string table = WriteStringTable(CompileScript(Source), "dir/Story.tvs");
    // A speaker's name has a row of its own, apart from the texts spoken.
    EXPECT_NE(table.find("speaker:Mira\tMira\n"), std::string::npos) << table;
    EXPECT_NE(table.find("Story.tvs:3\tHello there.\n"), std::string::npos) << table;
    EXPECT_NE(table.find("Story.tvs:4 Mira\t{voice 4}Good {red}morning!\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("Story.tvs:5 Mira\tBye.\n"), std::string::npos) << table;
    // The table as listed reads back and gives the same program.
    const CompiledScript plain = CompileScript(Source);
    std::vector<std::string> errors;
    const Translation same = MatchStringTable(plain, ReadStringTable(table, "t.tsv"),
                                              "dir/Story.tvs", "t.tsv", errors);
    EXPECT_TRUE(errors.empty());
    // An untouched table is an identity translation, so the program must match byte for byte.
    EXPECT_EQ(CompileScript(Source, &same).program, plain.program);
}

// A picture's description compiles to no code; the table lists it and a
// translation's row replaces it.
TEST(StringTable, PictureDescriptionsAreListedAndTranslated) {
    const std::string described = Source + "describe \"hill.bmp\", \"A \\\"green\\\" hill.\"\n";
    const CompiledScript plain = CompileScript(described);
    EXPECT_EQ(plain.program, CompileScript(Source).program) << "a description is no code";
    ASSERT_EQ(plain.descriptions.size(), 1u);
    EXPECT_EQ(plain.descriptions[0].picture, "hill.bmp");
    // The compiled text has the plain quotes; the table writes them with backslashes again, as the
    // script does.
    EXPECT_EQ(plain.descriptions[0].encoded, "A \"green\" hill.");
    const std::string table = WriteStringTable(plain, "Story.tvs");
    EXPECT_NE(table.find("describe:hill.bmp\tA \\\"green\\\" hill.\n"), std::string::npos) << table;

    std::vector<std::string> errors;
    std::string translated = table;
    // The 17 characters are the escaped description as the table shows it, backslashes included.
    // The table is UTF-8, while the compiled description is compared in Shift-JIS.
    translated.replace(translated.find("A \\\"green\\\" hill."), 17, "\xE4\xB8\x98"); // 丘
    const Translation only = MatchStringTable(plain, ReadStringTable(translated, "ja.tsv"),
                                              "Story.tvs", "ja.tsv", errors);
    // The streamed message is evaluated only when the assertion fails, so front is not called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(CompileScript(described, &only).descriptions[0].encoded, *ToShiftJis(U'\u4E18'));

    errors.clear();
    // Cutting the table at its description row leaves the other rows in place, so exactly one
    // error is expected.
    MatchStringTable(plain, ReadStringTable(table.substr(0, table.find("describe:")), "ja.tsv"),
                     "Story.tvs", "ja.tsv", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Story.tvs:7: no translation of the description of the picture "
                             "'hill.bmp'"),
              std::string::npos)
        << errors[0];
}

TEST(StringTable, TranslatedTextsAndNamesReplaceTheSources) {
    const std::string table = "# Japanese\n"
                              "speaker:Mira\tミラ\n"
                              "Story.tvs:3\tこんにちは。\n"
                              "Story.tvs:4 Mira\t{voice 4}{red}おはよう！\n"
                              "Story.tvs:5 Mira\tまたね。\n";
    const CompiledScript plain = CompileScript(Source);
    std::vector<std::string> errors;
    const Translation ja =
        MatchStringTable(plain, ReadStringTable(table, "ja.tsv"), "Story.tvs", "ja.tsv", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const CompiledScript compiled = CompileScript(Source, &ja);
    const std::string program(compiled.program.begin(), compiled.program.end());
    // Encodes the expected text as the compiled program holds it. A character without a Shift-JIS
    // form becomes a question mark, so the search would fail rather than throw.
    const auto sjis = [](const std::u32string& text) {
        std::string bytes;
        for (char32_t c : text)
            bytes += ToShiftJis(c).value_or("?");
        return bytes;
    };
    EXPECT_NE(program.find(sjis(U"ミラ")), std::string::npos);
    // The marks come from the translated row, in its order: voice 4 first, then the colour
    // directly before the text.
    EXPECT_NE(program.find("@v4@cr" + sjis(U"おはよう！")), std::string::npos);
    EXPECT_EQ(program.find("morning"), std::string::npos);
    ASSERT_EQ(compiled.assets.size(), 1u);
    // The voice mark in the translated text still brings in its sound file, and it is listed once.
    EXPECT_EQ(compiled.assets[0].name, "4.wav");
}

TEST(StringTable, RefusesMissingExtraAndBrokenRows) {
    const CompiledScript plain = CompileScript(Source);
    // Joins the errors into one string, one per line, so a comparison checks their number and
    // order as well as their wording.
    const auto errorsOf = [&](const std::string& table) {
        std::vector<std::string> errors;
        MatchStringTable(plain, ReadStringTable(table, "ja.tsv"), "Story.tvs", "ja.tsv", errors);
        std::string all;
        for (const auto& e : errors)
            all += e + "\n";
        return all;
    };
    const std::string names = "speaker:Mira\tミラ\n";
    const std::string full = names + "Story.tvs:3\ta\nStory.tvs:4 Mira\tb\nStory.tvs:5 Mira\tc\n";
    EXPECT_EQ(errorsOf(full), "");
    // A missing text is reported at its line in the script, because the table has no row to point
    // to.
    EXPECT_EQ(errorsOf(names + "Story.tvs:3\ta\nStory.tvs:5 Mira\tc\n"),
              "Story.tvs:4: no translation of this text in ja.tsv (id 'Story.tvs:4 Mira')\n");
    // A surplus row is reported at its own line in the table: four valid rows come first, so it is
    // row 5.
    EXPECT_EQ(errorsOf(full + "Story.tvs:9\td\n"), "ja.tsv:5: 'Story.tvs:9' names no text of Story.tvs\n");
    EXPECT_NE(errorsOf("Story.tvs:3\ta\nStory.tvs:4 Mira\tb\nStory.tvs:5 Mira\tc\n")
                  .find("Story.tvs:4: no translation of the speaker name 'Mira'"),
              std::string::npos);

    const auto readError = [](const std::string& table) {
        try {
            ReadStringTable(table, "ja.tsv");
        } catch (const CompileError& e) {
            // The script's name is passed in, yet the messages start with ja.tsv, so the error
            // carries the table's name itself.
            return FormatDiagnostic("Story.tvs", e);
        }
        return std::string();
    };
    // Comment lines count toward the row number, which makes the bad row number 2.
    EXPECT_EQ(readError("# c\nno tab here\n"), "ja.tsv:2:1: expected an id, a tab and a text");
    EXPECT_EQ(readError("a\tb\na\tc\n"), "ja.tsv:2:1: id 'a' given twice");

    // A text the window cannot hold is an error at its row.
    std::string smallKana;
    for (int i = 0; i < 40; ++i)
        smallKana += "っ";
    std::string tooLong;
    for (int i = 0; i < 200; ++i)
        tooLong += "あ";
    for (const std::string& text : {smallKana, tooLong}) {
        std::vector<std::string> errors;
        const Translation bad = MatchStringTable(
            plain,
            ReadStringTable(names + "Story.tvs:3\t" + text + "\nStory.tvs:4 Mira\tb\nStory.tvs:5 Mira\tc\n",
                            "ja.tsv"),
            "Story.tvs", "ja.tsv", errors);
        try {
            CompileScript(Source, &bad);
            ADD_FAILURE() << "compiled";
        } catch (const CompileError& e) {
            // An rfind at position 0 that returns 0 is a starts-with test. It fixes the file and
            // row but leaves the column and wording open.
            EXPECT_EQ(FormatDiagnostic("Story.tvs", e).rfind("ja.tsv:2:", 0), 0u)
                << FormatDiagnostic("Story.tvs", e);
        }
    }
}

} // namespace
} // namespace torivela::tools
