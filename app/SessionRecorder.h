// Every session's input, recorded as --record writes it, into a file of its
// own in the sessions folder. The frame loop only copies each line into a ring
// buffer; a writer thread, started once the first frames' lines wait, puts the
// bytes on the disk, so no frame ever waits for the disk. A crash handler can write out what the thread has not yet
// written with async-signal-safe calls (FlushFromSignal).
//
// A session file starts with one comment line that says how to replay it:
//   # torivela <version> session: --seed N --language L --data-dir DIR
// followed by the recorded lines. The replay skips lines that start with '#'.
#pragma once

#include "app/InputLatch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace torivela {

// $XDG_STATE_HOME/torivela, or ~/.local/state/torivela; empty with neither
// variable set.
std::string UserStateDir();

// The session files in `folder` (session-*.rec), oldest first.
std::vector<std::string> SessionFiles(const std::string& folder);

// The seed a session file's comment line names, if it has one.
std::optional<uint32_t> SessionSeed(const std::string& path);

class SessionRecorder : public RecordSink {
public:
    static constexpr size_t DefaultKeep = 5;

    explicit SessionRecorder(size_t ringBytes = 1 << 20);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Makes `folder`, removes the oldest sessions so that `keep` remain with
    // the new one, and opens session-<UTC time>-<pid>.rec starting with
    // `header` (one line, without its newline). The reason on failure.
    std::optional<std::string> Open(const std::string& folder, const std::string& header,
                                    size_t keep = DefaultKeep);
    // Queues one line (without its newline); never waits. When the writer has
    // fallen a whole ring behind (a stalled disk) the recording stops and
    // says so once on stderr.
    void Append(std::string_view line) override;
    // Writes out everything queued and closes the file.
    void Close();

    const std::string& Path() const { return path; }
    bool IsOpen() const { return fd >= 0; }
    // The recording stopped early (the ring overflowed or the disk refused).
    bool Lost() const { return lost.load(std::memory_order_relaxed); }
    uint64_t BytesQueued() const { return produced.load(std::memory_order_relaxed); }

    // Async-signal-safe: writes the bytes the writer thread has not yet
    // written (pwrite at their own offsets, so a write racing the thread's
    // puts the same bytes in the same place).
    void FlushFromSignal() const noexcept;

private:
    void StartWriter();
    void WriterLoop();
    void WriteOut(uint64_t upTo) const;
    void Queue(std::string_view bytes, bool newline);

    // The ring is pages of its own, outside the heap: only those the lines
    // reach are ever touched, and it takes no room in the 2 MB pages that
    // start-up fills (app/HeapReuse.h).
    struct RingPages {
        size_t mappedBytes; // 0: a heap block
        void operator()(char* p) const;
    };
    static std::unique_ptr<char[], RingPages> MapRing(size_t bytes);
    size_t capacity;
    std::unique_ptr<char[], RingPages> ring;
    std::atomic<uint64_t> produced{0}; // bytes queued since the file's start
    mutable std::atomic<uint64_t> written{0};
    mutable std::atomic<bool> lost{false};
    mutable std::atomic<bool> diskFailed{false};
    bool nudged = false; // the writer was woken for the backlog it has now
    uint32_t linesBeforeWriter = 0;
    std::atomic<bool> stopping{false};
    int fd = -1;
    std::string path;
    std::thread writer;
    std::mutex wakeMutex;
    std::condition_variable wake;
};

} // namespace torivela
