// The session recorder: what reaches the disk, in which order, and which
// sessions are kept.
#include "app/SessionRecorder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace torivela {
namespace {

using test::ScratchDir;

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, so a missing recording shows up as a failed comparison.
std::string Text(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

TEST(SessionRecorder, WritesTheHeaderAndEveryLineInOrder) {
    ScratchDir dir;
    SessionRecorder recorder(256); // small, so the ring wraps many times
    // Open returns an error when it fails and nothing on success, hence ASSERT_FALSE.
    ASSERT_FALSE(recorder.Open((dir / "sessions").string(), "# head --seed 9"));
    std::string expected = "# head --seed 9\n";
    // The 300 lines take 16 to 19 bytes each with their newline, 5629 in all, so the 256-byte ring
    // is filled about 22 times over.
    for (int i = 0; i < 300; ++i) {
        const std::string line = std::to_string(i * 16) + " 1 2 0 0 0 0 -";
        recorder.Append(line);
        expected += line + "\n";
        // Stay within the ring: a writer that falls behind stops the
        // recording, which the next test covers.
        while (!recorder.Lost() &&
               recorder.BytesQueued() - std::filesystem::file_size(recorder.Path()) > 128)
            std::this_thread::yield();
    }
    const std::string path = recorder.Path();
    // The wait above lets up to 128 bytes stay queued, so the file is complete only once Close has
    // written the rest.
    recorder.Close();
    EXPECT_FALSE(recorder.Lost());
    EXPECT_EQ(Text(path), expected);
    EXPECT_EQ(SessionSeed(path), 9u);
}

// A run of a few frames ends before the writer thread would start: the crash
// flush and Close still write every line.
TEST(SessionRecorder, AFewFramesAreWrittenByTheCrashFlushAndByClose) {
    ScratchDir dir;
    // Each pass has its own directory, so neither finds the other's session.
    for (const bool crash : {true, false}) {
        SessionRecorder recorder;
        ASSERT_FALSE(recorder.Open((dir / (crash ? "crash" : "close")).string(), "# h"));
        recorder.Append("0 1 2 0 0 0 0 -");
        recorder.Append("16 1 2 0 0 0 0 -");
        const std::string path = recorder.Path();
        if (crash) {
            // The recorder is still open when the file is read below, so the flush alone must have
            // written the lines.
            recorder.FlushFromSignal();
        } else {
            recorder.Close();
        }
        EXPECT_EQ(Text(path), "# h\n0 1 2 0 0 0 0 -\n16 1 2 0 0 0 0 -\n") << crash;
    }
}

TEST(SessionRecorder, FlushFromSignalWritesWhatTheWriterHasNot) {
    ScratchDir dir;
    SessionRecorder recorder;
    ASSERT_FALSE(recorder.Open(dir.Path().string(), "# h"));
    std::string expected = "# h\n";
    for (int i = 0; i < 50; ++i) {
        recorder.Append("line " + std::to_string(i));
        expected += "line " + std::to_string(i) + "\n";
    }
    // The writer wakes every 100 ms; the handler's flush does not wait for it.
    recorder.FlushFromSignal();
    // Exact equality also fails if the flush repeats a line the writer thread had already written.
    EXPECT_EQ(Text(recorder.Path()), expected);
}

TEST(SessionRecorder, AWriterFallenARingBehindStopsTheRecordingAtAWholeLine) {
    ScratchDir dir;
    SessionRecorder recorder(64);
    ASSERT_FALSE(recorder.Open(dir.Path().string(), "# h"));
    // A line is 22 bytes with its newline: two fit in the 64-byte ring, a third would need 66.
    // Nothing here waits for the writer, unlike in the first test.
    for (int i = 0; i < 1000; ++i)
        recorder.Append("0123456789 0123456789");
    EXPECT_TRUE(recorder.Lost());
    const std::string path = recorder.Path();
    recorder.Close();
    const std::string text = Text(path);
    // Must stop the test on failure: substr(4) below skips the header and throws on a shorter
    // text.
    ASSERT_TRUE(text.starts_with("# h\n"));
    std::istringstream lines(text.substr(4));
    std::string line;
    while (std::getline(lines, line))
        EXPECT_EQ(line, "0123456789 0123456789");
    // getline also accepts a last line without its newline, so only this check notices a file cut
    // just before one.
    EXPECT_TRUE(text.ends_with("\n"));
}

TEST(SessionRecorder, KeepsTheLastFiveSessionsAndNothingElseIsTouched) {
    ScratchDir dir;
    for (const char* name :
         {"session-20200101-000000-000-1.rec", "session-20210101-000000-000-1.rec",
          "session-20220101-000000-000-1.rec", "session-20230101-000000-000-1.rec",
          "session-20240101-000000-000-1.rec", "session-20250101-000000-000-1.rec", "notes.txt",
          "session-old.txt"})
        std::ofstream(dir / name) << "x\n";
    SessionRecorder recorder;
    ASSERT_FALSE(recorder.Open(dir.Path().string(), "# h"));
    const std::string newest = recorder.Path();
    recorder.Close();
    // Six old sessions and the new one make seven, so those of 2020 and 2021 must go. The list
    // runs from oldest to newest.
    const std::vector<std::string> kept = SessionFiles(dir.Path().string());
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front(), (dir / "session-20220101-000000-000-1.rec").string());
    EXPECT_EQ(kept.back(), newest);
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
    // The prefix alone does not make a file a session: this one lacks the .rec ending.
    EXPECT_TRUE(std::filesystem::exists(dir / "session-old.txt"));
}

TEST(SessionRecorder, ReadsTheSeedOnlyFromAHeaderThatNamesOne) {
    ScratchDir dir;
    // 4294967295 is the largest 32-bit seed. One more must give no seed instead of wrapping to 0,
    // and a first line of plain input has none either.
    const struct {
        const char* text;
        std::optional<uint32_t> seed;
    } cases[] = {
        {"# torivela 1.0.0 session: --data-dir /d --language en --seed 4294967295\n1 0 0 0 0 0 0 "
         "-\n",
         4294967295u},
        {"# torivela session: --seed 4294967296\n", std::nullopt},
        {"# torivela session: --seed x\n", std::nullopt},
        {"16 0 0 0 0 0 0 -\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // SessionSeed reads it.
        std::ofstream(dir / "s.rec", std::ios::trunc) << c.text;
        EXPECT_EQ(SessionSeed((dir / "s.rec").string()), c.seed) << c.text;
    }
}

TEST(SessionRecorder, SaysWhyItCannotOpen) {
    ScratchDir dir;
    // A regular file where a parent directory is needed makes creating "sessions" fail.
    std::ofstream(dir / "file") << "x";
    SessionRecorder recorder;
    auto error = recorder.Open((dir / "file" / "sessions").string(), "# h");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot make"), std::string::npos);
    EXPECT_FALSE(recorder.IsOpen());
    recorder.Append("ignored"); // harmless while closed
}

} // namespace
} // namespace torivela
