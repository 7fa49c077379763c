// Crash reports. On SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the handler
// writes crashes/crash-<UTC time>.txt in the state folder (see
// CrashReportText.h for its lines), makes the session recording whole on the
// disk and links it beside the report as crash-<UTC time>.rec, saves a risen
// high score, then dies by the same signal. Everything it needs is prepared
// when the handlers are installed; the handler itself makes only
// async-signal-safe calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torivela {

class SessionRecorder;

struct CrashSetup {
    std::string version;
    std::string crashDir; // made by the handler when needed
    // The replay command's words before the recording ("prog --headless
    // --replay") and after it (the flags that shape the game), each already
    // shell-quoted.
    std::string replayBefore;
    std::string replayAfter;
    const SessionRecorder* session = nullptr; // not recording: null
    std::string replayFile; // without a session: the file being replayed, shell-quoted
    std::string scoreFile;  // empty: the score is not saved
};

// Installs the handlers (on an alternate stack, so a stack overflow is
// reported too). Calls backtrace() once so that the handler does not load
// the unwinder. A second call replaces the setup.
void InstallCrashHandlers(const CrashSetup& setup);

// The newest report in `crashDir` that no start has told of yet, and marks
// it told (crashes/.told). Nothing when there is none.
std::optional<std::string> TakeUntoldCrashReport(const std::string& crashDir);

} // namespace torivela
