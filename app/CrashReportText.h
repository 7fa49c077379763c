// The text of a crash report, built from plain values into a caller's buffer
// with no allocation, no locale and no C library formatting, so that a signal
// handler may call it. A report reads:
//   torivela crash report
//   version: 1.0.0
//   signal: 11 SIGSEGV
//   frame: 1234                      the last logic frame that ended
//   score: 560
//   scene: 4 stage
//   replay: '/usr/games/torivela' --headless --replay '…/crash-….rec' … --frames 1234
//   backtrace:
// and the backtrace's lines after it (written by the handler).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace torivela {

struct CrashFacts {
    const char* version = "";
    int signal = 0;
    int64_t frame = 0;
    // The replay's --frames (logic and paused frames); 0: the same as frame.
    int64_t replayFrames = 0;
    int64_t score = 0;
    int32_t scene = 0;
    // The replay command up to its --frames (program, --headless, --replay
    // FILE and the flags that shape the game); null or empty when the
    // session was not recorded.
    const char* replayCommand = nullptr;
    // Why there is no replay, when there is none.
    const char* noReplayReason = "the session was not recorded";
};

// Writes the report's lines up to and including "backtrace:" into `out`,
// never more than `capacity` bytes (a report that does not fit is cut at the
// end). Returns the number of bytes written.
size_t FormatCrashReport(const CrashFacts& facts, char* out, size_t capacity) noexcept;

// "SIGSEGV" and so on for the handled signals, "signal" for any other.
const char* CrashSignalName(int signal) noexcept;
// "boot", "title", "stage", "quit", or "other".
const char* CrashSceneName(int32_t scene) noexcept;

// YYYYMMDD-HHMMSS in UTC for seconds since 1970, without the C library's
// time functions (which may take locks). Writes 15 bytes and a NUL; needs
// capacity 16.
void FormatUtcStamp(int64_t seconds, char* out) noexcept;

// A word as a POSIX shell reads it back: left bare when it holds only safe
// characters, else in single quotes. (Used before any crash, not in it.)
std::string ShellWord(const std::string& word);

} // namespace torivela
