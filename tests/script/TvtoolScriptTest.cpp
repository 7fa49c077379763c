// `tvtool script` as a program: build, run traces, listings, errors and exits.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torivela::test {
namespace {

// Each test writes script sources into its own scratch directory, runs the real binary through a
// shell and compares exit status, stdout and stderr. Sources go through `build` first, and the
// resulting .bin files are then run or listed. Tvtool() sends stderr to one file in the scratch
// directory, overwritten on each call, so Stderr() speaks only for the latest Tvtool() call and
// has to be read before the next one.
const std::string Tool = TORIVELA_TVTOOL;

// The temporary stream closes at the end of the statement, so the text is on disk before the tool
// starts.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

class TvtoolScript : public ::testing::Test {
protected:
    // The arguments reach the shell unquoted, so file names used here must not contain spaces.
    // With stderr redirected, the result's output holds stdout alone.
    CommandResult Tvtool(const std::string& args) {
        return RunCommand(Tool + " script " + args + " 2>" + (dir / "stderr").string());
    }
    std::string Stderr() {
        const auto bytes = ReadFile(dir / "stderr");
        return std::string(bytes.begin(), bytes.end());
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
    ScratchDir dir;
};

TEST_F(TvtoolScript, BuildsAndRunsAStory) {
    WriteText(dir / "story.tvs", R"(# The story starts at the top: entry 0.
*story
window open
fadein black, 8
say "Mira" "Hello, {red}traveller{white}!"
call "chapter2.bin"
window close
end

*endless
var n = 5
while n < 7 {
    stage n
    n++
}
title
)");
    // After C++ unescaping the script reads "Hi \"there\" \\o/". The three UTF-8 bytes are one
    // kanji, which the trace below shows as its two Shift-JIS bytes, 93 FA.
    WriteText(dir / "chapter2.tvs",
              "say \"Hi \\\"there\\\" \\\\o/\"\ncommand 30, \"\xe6\x97\xa5\"\n");
    ASSERT_EQ(Tvtool("build " + Path("story.tvs") + " -o " + Path("story.bin")).status, 0)
        << Stderr();
    ASSERT_EQ(Tvtool("build " + Path("chapter2.tvs") + " -o " + Path("chapter2.bin")).status, 0);

    auto run = Tvtool("run " + Path("story.bin"));
    EXPECT_EQ(run.status, 0);
    // The call prints no line of its own: the commands of chapter2.bin appear between the
    // caller's, and its end is not traced. A say without a speaker passes an empty first string.
    EXPECT_EQ(run.output, "cmd 16\n"
                          "cmd 3 0 8\n"
                          "cmd 11 \"Mira\" \"Hello,@cr traveller@cw! \"\n"
                          "cmd 11 \"\" \"Hi \\\"there\\\" \\\\o/\"\n"
                          "cmd 30 \"\\x93\\xfa\"\n"
                          "cmd 17\n"
                          "end\n");
    // Entries follow the order of the labels, so *endless is 1. The loop body runs for n = 5 and 6
    // and stops at 7.
    run = Tvtool("run " + Path("story.bin") + " --entry 1");
    EXPECT_EQ(run.output, "cmd 0 5\ncmd 0 6\ncmd 1\nend\n");
}

TEST_F(TvtoolScript, PackCheckListsWhatTheDataPackLacks) {
    std::filesystem::create_directory(dir / "assets");
    for (const char* name : {"Sky.bmp", "A.ani", "3.wav"})
        WriteText(dir / "assets" / name, "x");
    ASSERT_EQ(RunCommand(Tool + " pack create " + Path("Data.tpf") + " " + Path("assets")).status,
              0);
    WriteText(dir / "check.tvs", "picture \"sky.BMP\", 8\nbackground \"Room.bmp\"\n"
                                 "cutin \"A.ani\", \"B.ani\"\n"
                                 "say \"{voice 12}Hi {voice 3}there\"\nsay \"{voice 12}again\"\n");
    const auto check = "build " + Path("check.tvs") + " -o " + Path("check.bin") + " --pack-check ";
    EXPECT_EQ(Tvtool(check + Path("Data.tpf")).status, 1);
    EXPECT_EQ(Stderr(), Path("check.tvs") + ":2:13: picture \"Room.bmp\" is not in " +
                            Path("Data.tpf") + "\n" + Path("check.tvs") +
                            ":3:17: animation \"B.ani\" is not in " + Path("Data.tpf") + "\n" +
                            Path("check.tvs") + ":4:6: voice \"12.wav\" is not in " +
                            Path("Data.tpf") + "\n");
    EXPECT_NE(Tvtool(check + Path("Missing.tpf")).status, 0);
    EXPECT_NE(Stderr().find("cannot open the pack"), std::string::npos);
}

TEST_F(TvtoolScript, RunsProgramsFromAScriptPack) {
    WriteText(dir / "main.tvs", "stage 1\ncall \"Next.bin\"\nstage 3\n");
    WriteText(dir / "next.tvs", "stage 2\n");
    std::filesystem::create_directory(dir / "scripts");
    ASSERT_EQ(Tvtool("build " + Path("main.tvs") + " -o " + Path("scripts/Torivela.bin")).status,
              0);
    ASSERT_EQ(Tvtool("build " + Path("next.tvs") + " -o " + Path("scripts/Next.bin")).status, 0);
    ASSERT_EQ(
        RunCommand(Tool + " pack create " + Path("Script.tpf") + " " + Path("scripts")).status, 0);
    // Moving the loose files away proves that both the main program and the one it calls come from
    // the pack.
    std::filesystem::rename(dir / "scripts", dir / "elsewhere");
    const auto run = Tvtool("run Torivela.bin --pack " + Path("Script.tpf"));
    EXPECT_EQ(run.status, 0) << Stderr();
    EXPECT_EQ(run.output, "cmd 0 1\ncmd 0 2\ncmd 0 3\nend\n");
}

TEST_F(TvtoolScript, CompileErrorsNameFileLineAndColumn) {
    WriteText(dir / "bad.tvs", "window open\nstage 1 +\n");
    const auto result = Tvtool("build " + Path("bad.tvs") + " -o " + Path("bad.bin"));
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(Stderr(), Path("bad.tvs") + ":2:10: expected a value but found end of line\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.bin"));
}

TEST_F(TvtoolScript, RunStopsEndlessLoopsAndDisasmRejectsBrokenFiles) {
    WriteText(dir / "loop.tvs", "*top\nwhile 1 {\n}\n");
    ASSERT_EQ(Tvtool("build " + Path("loop.tvs") + " -o " + Path("loop.bin")).status, 0);
    const auto run = Tvtool("run " + Path("loop.bin") + " --max-steps 1000");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(Stderr(), "tvtool: " + Path("loop.bin") + ": stopped after 1000 steps\n");

    const auto listing = Tvtool("disasm " + Path("loop.bin"));
    EXPECT_EQ(listing.status, 0);
    // Offsets are hexadecimal and each instruction before END takes six bytes. JZ leaves the loop
    // for 000012 when the condition is zero; JMP goes back to test it again.
    EXPECT_NE(listing.output.find("entry 0:\n000000  PUSHINT  1\n000006  JZ       000012\n"
                                  "00000c  JMP      000000\n000012  END\n"),
              std::string::npos)
        << listing.output;

    WriteFile(dir / "junk.bin", {1, 2, 3});
    EXPECT_NE(Tvtool("disasm " + Path("junk.bin")).status, 0);
    EXPECT_NE(Stderr().find("not a script program"), std::string::npos);
    EXPECT_NE(Tvtool("run " + Path("junk.bin")).status, 0);
    EXPECT_NE(Tvtool("run " + Path("missing.bin")).status, 0);
    EXPECT_EQ(Tvtool("--help").status, 0);
    EXPECT_NE(Tvtool("frobnicate").status, 0);
}

} // namespace
} // namespace torivela::test
