// The script language: every statement kind compiled and run, expressions,
// labels and calls, and each compiler error with its position.
#include "tools/script/lib/ScriptCompiler.h"
#include "tools/script/lib/ScriptTrace.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace torivela::tools {
namespace {

using Lines = std::vector<std::string>;

// Compiles and runs `source` (from entry `entry` when given), returning the
// command trace. Called program files come from `files` (script sources).
Lines Trace(const std::string& source, int entry = -1,
            const std::map<std::string, std::string>& files = {}) {
    std::ostringstream out;
    // A called file is compiled at the moment the engine asks for it. A name missing from the map
    // gives an empty optional, the engine's sign that there is no such program.
    TracingScriptEngine engine(out, [&](std::string_view name) {
        std::optional<std::vector<uint8_t>> bytes;
        auto it = files.find(std::string(name));
        if (it != files.end()) bytes = CompileScript(it->second).program;
        return bytes;
    });
    // A script that loops forever stops here instead of hanging the test; the check after the run
    // then reports it.
    engine.SetStepLimit(100000);
    const auto program = CompileScript(source).program;
    EXPECT_TRUE(engine.LoadInitialFromBytes(program, "test.bin"));
    // Without an entry the program runs from its first instruction. With one, Jump moves there
    // before the first Run, so nothing ahead of the label is executed.
    if (entry >= 0) {
        EXPECT_TRUE(engine.Jump(entry));
    }
    while (engine.Run() == 1) {
    }
    EXPECT_FALSE(engine.StepLimitReached());
    Lines lines;
    std::istringstream in(out.str());
    // The engine writes one line per command, so the result can be compared as a list.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The trace has a line "cmd", the command code and then the arguments, with strings in quotes.
struct StatementCase {
    const char* source;
    Lines trace;
};

class Statement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statement, CompilesToTheExpectedCommands) {
    EXPECT_EQ(Trace(GetParam().source), GetParam().trace) << GetParam().source;
}

// Names turn into numbers here: white is 1, blue is 4 and battle is 1. Some forms add arguments,
// as picture puts a 0 before its time and say without a speaker passes an empty name. Texts show
// their padding: "Just text" has 9 bytes and gets a space, and so does "one two" after its two
// parts are joined.
INSTANTIATE_TEST_SUITE_P(
    Commands, Statement,
    ::testing::Values(
        StatementCase{"stage 3", {"cmd 0 3"}}, StatementCase{"title", {"cmd 1"}},
        StatementCase{"wait", {"cmd 2"}}, StatementCase{"fadein 2, 16", {"cmd 3 2 16"}},
        StatementCase{"fadeout white, 4", {"cmd 4 1 4"}},
        StatementCase{"fadein blue, 8", {"cmd 3 4 8"}},
        StatementCase{"picture \"Sky.bmp\", 8", {"cmd 5 \"Sky.bmp\" 0 8"}},
        StatementCase{"background \"Room.bmp\"", {"cmd 6 \"Room.bmp\""}},
        StatementCase{"background off", {"cmd 7"}},
        StatementCase{"say \"Mira\" \"Hi\"", {"cmd 11 \"Mira\" \"Hi\""}},
        StatementCase{"say \"Mira\", \"Hi\"", {"cmd 11 \"Mira\" \"Hi\""}},
        StatementCase{"say \"Just text\"", {"cmd 11 \"\" \"Just text \""}},
        StatementCase{"say \"Kai\" \"Hi\"", {"cmd 11 \"Kai \" \"Hi\""}},
        StatementCase{"say \"A\" \"one \" +\n    \"two\"", {"cmd 11 \"A \" \"one two \""}},
        StatementCase{"window open", {"cmd 16"}}, StatementCase{"window close", {"cmd 17"}},
        StatementCase{"cutin \"A.ani\", \"B.ani\"", {"cmd 18 \"A.ani\" \"B.ani\""}},
        StatementCase{"cutin off", {"cmd 19"}}, StatementCase{"music battle", {"cmd 22 1"}},
        StatementCase{"music 0", {"cmd 22 0"}}, StatementCase{"music stop", {"cmd 23"}},
        StatementCase{"sound", {"cmd 24"}},
        StatementCase{"command 30, 1, \"x\", -2", {"cmd 30 1 \"x\" -2"}},
        StatementCase{"command 9", {"cmd 9"}}));

// Each script ends in stage commands that reveal the path taken or the value reached. In the
// second, b goes 6, 7, 5, 6, 5, hence "cmd 0 5". In the loop with continue and break, 2 is skipped
// and 4 leaves the loop, so 1 and 3 remain. A variable declared without a value starts at 0, which
// the `if x` and `while i < 3` cases depend on.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, Statement,
    ::testing::Values(
        // Comments, blank lines and a backslash continuation.
        StatementCase{"# intro\n\nstage \\\n 1 // first\n", {"cmd 0 1"}},
        StatementCase{"var a = 2, b\nb = a * 3\nb += 1\nb -= 2\nb++\nb--\nstage b", {"cmd 0 5"}},
        StatementCase{"reg[3] = 7\nreg[3] += 1\nreg[3]++\nvar i = 3\nstage reg[i]", {"cmd 0 9"}},
        StatementCase{"var x = 1\nif x == 1 {\n stage 1\n} else {\n stage 2\n}", {"cmd 0 1"}},
        StatementCase{"var x = 2\nif x == 1 {\n stage 1\n} else if x == 2 {\n stage 2\n} else "
                      "{\n stage 3\n}",
                      {"cmd 0 2"}},
        StatementCase{"var x\nif x {\n stage 1\n}\nstage 9", {"cmd 0 9"}},
        StatementCase{"var i\nwhile i < 3 {\n i++\n stage i\n}", {"cmd 0 1", "cmd 0 2", "cmd 0 3"}},
        StatementCase{"var i\nwhile 1 {\n i++\n if i == 2 {\n  continue\n }\n if i > 3 {\n  "
                      "break\n }\n stage i\n}\nend",
                      {"cmd 0 1", "cmd 0 3"}},
        StatementCase{"var i\nwhile i < 5 { i++ }\nif i == 5 { stage i } else { stage 0 }",
                      {"cmd 0 5"}},
        StatementCase{"goto skip\nstage 1\n*skip\nstage 2", {"cmd 0 2"}},
        StatementCase{"*top\ncall sub\nstage 2\nend\n*sub\nstage 1\nreturn",
                      {"cmd 0 1", "cmd 0 2"}},
        StatementCase{"stage 1\nend\nstage 2", {"cmd 0 1"}}));

// Entry numbers follow the order of the labels in the source, so moving a label changes the number
// by which it is reached. Each `end` keeps a run from going on into the next section.
TEST(ScriptCompiler, LabelsBecomeEntriesInOrder) {
    const std::string source = "*story\nstage 1\nend\n*battle\nstage 5\nend\n*third\nstage 7";
    EXPECT_EQ(Trace(source), Lines{"cmd 0 1"});
    EXPECT_EQ(Trace(source, 0), Lines{"cmd 0 1"});
    EXPECT_EQ(Trace(source, 1), Lines{"cmd 0 5"});
    EXPECT_EQ(Trace(source, 2), Lines{"cmd 0 7"});
}

// Two levels are nested: part2 calls part3 as its last statement. Both run off their end without a
// return, and the first program still goes on with stage 4.
TEST(ScriptCompiler, CallOfAProgramFileResumesAfterIt) {
    const std::map<std::string, std::string> files = {{"part2.bin", "stage 2\ncall \"part3.bin\""},
                                                      {"part3.bin", "stage 3"}};
    EXPECT_EQ(Trace("stage 1\ncall \"part2.bin\"\nstage 4", -1, files),
              (Lines{"cmd 0 1", "cmd 0 2", "cmd 0 3", "cmd 0 4"}));
}

struct ExpressionCase {
    const char* expression;
    int32_t value;
};

class Expression : public ::testing::TestWithParam<ExpressionCase> {};

// The value travels as the argument of command 99, so the trace shows what the engine computed and
// not what the compiler assumed. The two lines before it provide five = 5 and reg[2] = 3.
TEST_P(Expression, Evaluates) {
    const std::string source =
        std::string("var five = 5\nreg[2] = 3\ncommand 99, ") + GetParam().expression;
    EXPECT_EQ(Trace(source), Lines{"cmd 99 " + std::to_string(GetParam().value)})
        << GetParam().expression;
}

// Division rounds toward zero, so -7 / 2 is -3 with remainder -1, and >> keeps the sign. "1 | 2 ==
// 2" pins the precedence: == goes first and gives 1 | 1 = 1, while the other grouping would give
// 0. "2 and 4" is 1 because it tests truth; the bitwise 2 & 4 would be 0. The lowest int is
// accepted although 2147483648 on its own is out of range.
INSTANTIATE_TEST_SUITE_P(
    Operators, Expression,
    ::testing::Values(
        ExpressionCase{"1 + 2 * 3", 7}, ExpressionCase{"(1 + 2) * 3", 9},
        ExpressionCase{"five - 7", -2}, ExpressionCase{"-five", -5},
        ExpressionCase{"-2147483648", INT32_MIN}, ExpressionCase{"0xFFFFFFFF", -1},
        ExpressionCase{"-7 / 2", -3}, ExpressionCase{"-7 % 2", -1}, ExpressionCase{"1 << 4", 16},
        ExpressionCase{"-8 >> 1", -4}, ExpressionCase{"five < 6", 1},
        ExpressionCase{"five <= 4", 0}, ExpressionCase{"five > 4", 1},
        ExpressionCase{"five >= 6", 0}, ExpressionCase{"five == 5", 1},
        ExpressionCase{"five != 5", 0}, ExpressionCase{"12 & 10", 8}, ExpressionCase{"12 | 10", 14},
        ExpressionCase{"12 ^ 10", 6}, ExpressionCase{"2 and 4", 1}, ExpressionCase{"2 && 0", 0},
        ExpressionCase{"0 or 7", 1}, ExpressionCase{"0 || 0", 0}, ExpressionCase{"not 0", 1},
        ExpressionCase{"!five", 0}, ExpressionCase{"1 | 2 == 2", 1},
        ExpressionCase{"five == 5 and reg[2] == 3 or 0", 1}, ExpressionCase{"reg[1 + 1] * 2", 6}));

struct ErrorCase {
    const char* source;
    // Line and column both count from 1.
    const char* message; // "line:col: message"
};

class CompilerError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CompilerError, IsReportedWithItsPosition) {
    try {
        CompileScript(GetParam().source);
        // Reached only if the compiler accepted the source. An exception of another type is not
        // caught here and fails the test as well.
        ADD_FAILURE() << "no error for: " << GetParam().source;
    } catch (const CompileError& e) {
        // Position and message are joined into one string, so a right message at a wrong place
        // fails too.
        EXPECT_EQ(std::to_string(e.where.line) + ":" + std::to_string(e.where.column) + ": " +
                      e.what(),
                  GetParam().message)
            << GetParam().source;
    }
}

// The position is that of the cause, not of the statement. A wrong argument count points at the
// command word, a wrong kind of argument at the argument, and a bad text code at its brace inside
// the string. In "stage (1" column 9 is just past the last of 8 characters, where the ')' is
// missing. The highest command code follows from the 16-bit opcode field: 64511 + 1024 = 65535,
// with 1024 as the command base.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompilerError,
    ::testing::Values(
        ErrorCase{"stage 1 $", "1:9: unexpected character '$'"},
        ErrorCase{"say \"abc", "1:5: unterminated string"},
        ErrorCase{"dance", "1:1: unknown statement 'dance'"},
        ErrorCase{"x = 1", "1:1: unknown variable 'x'"},
        ErrorCase{"stage y", "1:7: unknown variable 'y'"},
        ErrorCase{"var a\nvar a", "2:5: variable 'a' declared twice"},
        ErrorCase{"var if", "1:5: 'if' is a keyword"},
        ErrorCase{"var music", "1:5: 'music' names a command"},
        ErrorCase{"goto nowhere", "1:6: unknown label 'nowhere'"},
        ErrorCase{"*a\n*a", "2:2: label 'a' defined twice"},
        ErrorCase{"*\n", "1:2: expected a label name after '*'"},
        ErrorCase{"stage 99999999999", "1:7: number out of range"},
        ErrorCase{"stage 2147483648", "1:7: number out of range"},
        ErrorCase{"stage 12ab", "1:7: malformed number"},
        ErrorCase{"stage (1", "1:9: expected ')' but found end of line"},
        ErrorCase{"stage", "1:1: 'stage' takes 1 argument"},
        ErrorCase{"fadein 1", "1:1: 'fadein' takes 2 arguments"},
        ErrorCase{"title 1", "1:1: 'title' takes 0 arguments"},
        ErrorCase{"background 3", "1:12: expected a string but found '3'"},
        ErrorCase{"stage 1 2", "1:1: 'stage' takes 1 argument"},
        ErrorCase{"if 1 {\nstage 1", "1:6: '{' without '}'"},
        ErrorCase{"}", "1:1: '}' without an open block"},
        ErrorCase{"if 1 stage 1", "1:6: expected '{' but found 'stage'"},
        ErrorCase{"if 1 { end end }", "1:12: expected end of line but found 'end'"},
        ErrorCase{"break", "1:1: 'break' outside a loop"},
        ErrorCase{"var a\na *= 2", "2:3: expected '=', '+=', '-=', '++' or '--' but found '*'"},
        ErrorCase{"command 70000", "1:9: a command code is a number from 0 to 64511"},
        ErrorCase{"say \"{purple}hi\"", "1:6: unknown text code '{purple}'"},
        ErrorCase{"say \"a{red\"", "1:7: '{' without '}'"},
        ErrorCase{"say \"a}\"", "1:7: '}' without '{'"},
        ErrorCase{"say \"{size 17}\"", "1:6: {size N} takes 16, 18, 20 or 24"},
        ErrorCase{"say \"{voice x}\"", "1:6: {voice N} takes a number"},
        ErrorCase{"say \"mail@home\"", "1:10: '@' starts a control code in game text; write '＠' "
                                       "instead"},
        ErrorCase{"say \"\\q\"", "1:6: unknown escape '\\q'"},
        ErrorCase{"say \"ab 한\"", "1:9: character '한' (U+D55C) cannot be stored in Shift-JIS"},
        ErrorCase{"say \"abcdefghijklmnopqrstuvwxyz0123456789\" \"x\"",
                  "1:6: speaker name longer than 31 bytes"},
        ErrorCase{"background \"abcdefghijklmnopqrstuvwxyz0123456789.bmp\"",
                  "1:13: file names in packs hold at most 34 bytes"},
        ErrorCase{"call \"\"", "1:7: program file names hold 1 to 259 bytes"},
        ErrorCase{"stage 1\n\xff", "2:1: the source is not valid UTF-8"}));

TEST(ScriptCompiler, ReportsTheAssetsTheScriptNames) {
    // The second picture has an empty name and must not be reported. Voices come from codes inside
    // the dialogue text, where {voice 12} stands for "12.wav".
    const auto compiled = CompileScript("picture \"Sky.bmp\", 8\nbackground \"Room.bmp\"\n"
                                        "picture \"\", 8\ncutin \"A.ani\", \"B.ani\"\n"
                                        "say \"{voice 12}Hi {voice 3}there\"");
    // Plain pairs can be compared as whole lists, which checks the order of appearance along with
    // kinds and names. A background counts as a Picture.
    std::vector<std::pair<AssetReference::Kind, std::string>> assets;
    for (const auto& a : compiled.assets)
        assets.emplace_back(a.kind, a.name);
    const std::vector<std::pair<AssetReference::Kind, std::string>> expected = {
        {AssetReference::Picture, "Sky.bmp"}, {AssetReference::Picture, "Room.bmp"},
        {AssetReference::Animation, "A.ani"}, {AssetReference::Animation, "B.ani"},
        {AssetReference::Voice, "12.wav"},    {AssetReference::Voice, "3.wav"}};
    EXPECT_EQ(assets, expected);
}

TEST(ScriptCompiler, WarnsWhenDialogueRunsPastTheWindow) {
    std::string text;
    // Four lines with a break and one without make five. With a speaker name that is too much for
    // the window and gives exactly one warning.
    for (int i = 0; i < 4; ++i)
        text += "line{n}";
    text += "line";
    EXPECT_EQ(CompileScript("say \"A\" \"" + text + "\"").warnings.size(), 1u);
    EXPECT_TRUE(CompileScript("say \"" + text + "\"").warnings.empty()); // no name: 5 lines fit
}

} // namespace
} // namespace torivela::tools
