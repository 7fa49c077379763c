// The crash report's text, made without the C library so a signal handler can.
#include "app/CrashReportText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace torivela {
namespace {

// Feeds fixed facts to the report formatter and compares the text, then tests the two helpers
// beside it, the time stamp and the shell quoting. The formatter writes into the caller's buffer
// and returns the number of bytes written, with no terminator, so the tests build their strings
// from pointer and count.
TEST(CrashReportText, HoldsEveryLine) {
    CrashFacts facts;
    facts.version = "1.0.0";
    facts.signal = SIGSEGV;
    facts.frame = 1234;
    // The lowest 64-bit value, whose positive counterpart does not exist, so negating it to print
    // the digits would overflow. It is written as a subtraction because the literal itself would
    // not fit.
    facts.score = -9223372036854775807LL - 1;
    facts.scene = 4;
    facts.replayCommand = "/g/torivela --headless --replay '/s/crash a.rec' --seed 3";
    char out[512];
    // The replay line is the given command with --frames and the crash frame added, so the replay
    // stops where the crash happened.
    const size_t n = FormatCrashReport(facts, out, sizeof out);
    EXPECT_EQ(std::string(out, n), "torivela crash report\n"
                                   "version: 1.0.0\n"
                                   "signal: 11 SIGSEGV\n"
                                   "frame: 1234\n"
                                   "score: -9223372036854775808\n"
                                   "scene: 4 stage\n"
                                   "replay: /g/torivela --headless --replay '/s/crash a.rec' "
                                   "--seed 3 --frames 1234\n"
                                   "backtrace:\n");
}

TEST(CrashReportText, SaysWhyThereIsNoReplay) {
    CrashFacts facts;
    // Numbers without a known name still print, followed by a general word.
    facts.signal = 99;
    facts.scene = 7;
    facts.noReplayReason = "the recording was cut short";
    char out[512];
    // The call fills `out` while the arguments are evaluated, before the string copies from it.
    const std::string text(out, FormatCrashReport(facts, out, sizeof out));
    EXPECT_NE(text.find("signal: 99 signal\n"), std::string::npos);
    EXPECT_NE(text.find("scene: 7 other\n"), std::string::npos);
    EXPECT_NE(text.find("replay: none (the recording was cut short)\n"), std::string::npos);
}

TEST(CrashReportText, ABufferTooSmallGetsTheStartAndNoByteMore) {
    CrashFacts facts;
    facts.version = "1.0.0";
    facts.signal = SIGABRT;
    facts.frame = 99;
    facts.replayCommand = "prog --replay x";
    char whole[512];
    const std::string full(whole, FormatCrashReport(facts, whole, sizeof whole));
    // Each capacity from nothing to the exact length. The result is the bytes written, not the
    // length the full text would need.
    for (size_t capacity = 0; capacity <= full.size(); ++capacity) {
        char out[600];
        std::memset(out, '#', sizeof out);
        const size_t n = FormatCrashReport(facts, out, capacity);
        ASSERT_EQ(n, capacity);
        EXPECT_EQ(std::string(out, n), full.substr(0, n));
        // Holds at the full length too, which shows that no zero byte is appended. `out` is larger
        // than the longest text, so this index stays inside it.
        EXPECT_EQ(out[capacity], '#') << "wrote past " << capacity;
    }
}

TEST(CrashReportText, UtcStampsFollowTheCalendar) {
    // 2000 is a leap year and 2100 is not, by the 400 and 100 year rules. Second -1 falls on the
    // day before 1970, so the day must be rounded down, not toward zero.
    const struct {
        int64_t seconds;
        const char* stamp;
    } cases[] = {
        {0, "19700101-000000"},
        {951782400, "20000229-000000"},
        {951868799, "20000229-235959"},
        {4107542399, "21000228-235959"},
        {1797464220, "20261216-233700"},
        {-1, "19691231-235959"},
        {253402300800, "99990101-000000"}, // the year 10000 is held at 9999
    };
    for (const auto& c : cases) {
        // 8 date digits, a dash, 6 time digits and the terminator: exactly 16.
        char out[16];
        FormatUtcStamp(c.seconds, out);
        EXPECT_STREQ(out, c.stamp) << c.seconds;
    }
}

TEST(CrashReportText, ShellWordsReadBackAsTheyWere) {
    EXPECT_EQ(ShellWord("/usr/games/torivela"), "/usr/games/torivela");
    // Without the quotes an empty word would vanish from the command line.
    EXPECT_EQ(ShellWord(""), "''");
    for (const std::string word : {"a b", "it's", "$HOME", "`x`", "\\n", "a'\"b", "*", "日本"}) {
        // A real shell undoes the quoting. printf %s adds no newline and leaves backslashes in its
        // argument alone, so the output is the word itself.
        const test::CommandResult result = test::RunCommand("printf %s " + ShellWord(word));
        EXPECT_EQ(result.output, word);
    }
}

} // namespace
} // namespace torivela
