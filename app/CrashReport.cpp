// The crash handler and what it reads.
#include "app/CrashReport.h"

#include "app/CrashNote.h"
#include "app/CrashReportText.h"
#include "app/SessionRecorder.h"
#include "framework/HighScore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace torivela {

namespace fs = std::filesystem;

namespace {

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handler reads. The strings are set before the handlers are
// installed and not touched while they are.
CrashSetup setup;

// Buffers of the handler, static so that a crash with little stack left
// still has room.
char reportText[16384];
char replayText[8192];
char pathText[4096];
char recordingPath[4096];
char temporaryScore[4096];
void* frames[64];
alignas(16) char alternateStack[64 * 1024];

// Small async-signal-safe string helpers over fixed buffers.
size_t Append(char* out, size_t capacity, size_t at, const char* text) {
    while (text && *text && at + 1 < capacity)
        out[at++] = *text++;
    out[at] = '\0';
    return at;
}

size_t AppendQuoted(char* out, size_t capacity, size_t at, const char* text) {
    at = Append(out, capacity, at, "'");
    for (; *text && at + 5 < capacity; ++text) {
        if (*text == '\'') {
            at = Append(out, capacity, at, "'\\''");
        } else {
            out[at++] = *text;
            out[at] = '\0';
        }
    }
    return Append(out, capacity, at, "'");
}

void WriteAll(int fd, const char* text, size_t size) {
    while (size) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Opens crash-<stamp>[-N].txt; leaves the stem (without ".txt") in pathText.
int OpenReport(const char* stamp) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        size_t n = Append(pathText, sizeof pathText, 0, setup.crashDir.c_str());
        n = Append(pathText, sizeof pathText, n, "/crash-");
        n = Append(pathText, sizeof pathText, n, stamp);
        if (attempt) {
            const char suffix[3] = {'-', static_cast<char>('0' + attempt), '\0'};
            n = Append(pathText, sizeof pathText, n, suffix);
        }
        Append(pathText, sizeof pathText, n, ".txt");
        const int fd = ::open(pathText, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            pathText[n] = '\0';
            return fd;
        }
    }
    return -1;
}

// The risen high score, written as SaveHighScore does: a temporary file,
// flushed, renamed over the old one.
void SaveScoreFromSignal() {
    if (setup.scoreFile.empty() || HighScore <= KeptHighScore()) return;
    size_t n = Append(temporaryScore, sizeof temporaryScore, 0, setup.scoreFile.c_str());
    Append(temporaryScore, sizeof temporaryScore, n, ".crash");
    const int fd = ::open(temporaryScore, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const uint32_t value = static_cast<uint32_t>(HighScore);
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    WriteAll(fd, bytes, 4);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temporaryScore, setup.scoreFile.c_str()) != 0) ::unlink(temporaryScore);
}

void WriteReport(int signal) {
    const CrashFrameNote note = LastCrashFrameNote();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char stamp[16];
    FormatUtcStamp(now.tv_sec, stamp);
    ::mkdir(setup.crashDir.c_str(), 0755);
    const int fd = OpenReport(stamp);

    CrashFacts facts;
    facts.version = setup.version.c_str();
    facts.signal = signal;
    facts.frame = note.frame;
    facts.replayFrames = note.framesRun;
    facts.score = note.score;
    facts.scene = note.scene;
    if (setup.session && setup.session->IsOpen()) {
        // The recording whole up to this moment, under the report's name so
        // that later sessions do not remove it.
        setup.session->FlushFromSignal();
        const char* recording = setup.session->Path().c_str();
        if (fd >= 0) {
            size_t n = Append(recordingPath, sizeof recordingPath, 0, pathText);
            Append(recordingPath, sizeof recordingPath, n, ".rec");
            if (::link(recording, recordingPath) == 0) recording = recordingPath;
        }
        size_t n = Append(replayText, sizeof replayText, 0, setup.replayBefore.c_str());
        n = Append(replayText, sizeof replayText, n, " ");
        n = AppendQuoted(replayText, sizeof replayText, n, recording);
        Append(replayText, sizeof replayText, n, setup.replayAfter.c_str());
        facts.replayCommand = replayText;
        if (setup.session->Lost()) {
            facts.noReplayReason = "the recording was cut short";
            facts.replayCommand = nullptr;
        }
    } else if (!setup.replayFile.empty()) {
        size_t n = Append(replayText, sizeof replayText, 0, setup.replayBefore.c_str());
        n = Append(replayText, sizeof replayText, n, " ");
        n = Append(replayText, sizeof replayText, n, setup.replayFile.c_str());
        Append(replayText, sizeof replayText, n, setup.replayAfter.c_str());
        facts.replayCommand = replayText;
    }
    const size_t size = FormatCrashReport(facts, reportText, sizeof reportText);
    const int count = ::backtrace(frames, static_cast<int>(std::size(frames)));
    if (fd >= 0) {
        WriteAll(fd, reportText, size);
        ::backtrace_symbols_fd(frames, count, fd);
        ::fsync(fd);
        ::close(fd);
        WriteText(STDERR_FILENO, "torivela: crashed (");
        WriteText(STDERR_FILENO, CrashSignalName(signal));
        WriteText(STDERR_FILENO, "); the report is ");
        WriteText(STDERR_FILENO, pathText);
        WriteText(STDERR_FILENO, ".txt\n");
    } else {
        // No folder to write into: the report goes to stderr.
        WriteAll(STDERR_FILENO, reportText, size);
        ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    }
}

extern "C" void OnCrashSignal(int signal) {
    static volatile std::sig_atomic_t entered = 0;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    if (!entered) {
        entered = 1;
        const int savedErrno = errno;
        WriteReport(signal);
        SaveScoreFromSignal();
        errno = savedErrno;
    }
    // Die by the same signal: a fault happens again on return, a sent or
    // raised signal is delivered as the handler returns.
    for (int s : CrashSignals)
        ::sigaction(s, &fallback, nullptr);
    ::raise(signal);
}

} // namespace

void InstallCrashHandlers(const CrashSetup& newSetup) {
    setup = newSetup;
    // The first backtrace() loads the unwinder library, which a handler must
    // not do; do it now.
    ::backtrace(frames, 1);
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    for (int s : CrashSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_ONSTACK;
    for (int s : CrashSignals)
        ::sigaction(s, &action, nullptr);
}

std::optional<std::string> TakeUntoldCrashReport(const std::string& crashDir) {
    std::vector<std::string> reports;
    std::error_code ec;
    for (fs::directory_iterator it(crashDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt")) reports.push_back(name);
    }
    if (reports.empty()) return std::nullopt;
    // The names start with the UTC time.
    const std::string newest = *std::max_element(reports.begin(), reports.end());
    const fs::path marker = fs::path(crashDir) / ".told";
    std::string told;
    std::ifstream(marker) >> told;
    if (told >= newest) return std::nullopt;
    std::ofstream(marker, std::ios::trunc) << newest << '\n';
    return (fs::path(crashDir) / newest).string();
}

} // namespace torivela
