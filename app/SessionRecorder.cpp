// The session recorder: a single-producer ring drained by a writer thread.
#include "app/SessionRecorder.h"

#include "app/CrashReportText.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace torivela {

namespace fs = std::filesystem;

namespace {

// The writer wakes this often to keep the file current, and at once when a
// quarter of the ring is waiting.
constexpr auto WriterPeriod = std::chrono::milliseconds(100);
// Lines (one a frame) queued before the writer thread starts: about one
// writer period at 60 frames a second.
constexpr uint32_t StartWriterLines = 6;

// The prefix takes 8 characters and the suffix 4, so the length test asks for at least one
// character between them: "session-.rec" has exactly 12 and is refused.
bool IsSessionName(const std::string& name) {
    return name.size() > 12 && name.compare(0, 8, "session-") == 0 &&
           name.compare(name.size() - 4, 4, ".rec") == 0;
}

std::string SessionName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // The UTC stamp worked out here rather than by gmtime_r, which reads the
    // time zone file first.
    char stamp[16];
    FormatUtcStamp(seconds, stamp);
    char name[64];
    std::snprintf(name, sizeof name, "session-%s-%03d-%d.rec", stamp, static_cast<int>(ms),
                  static_cast<int>(getpid()));
    return name;
}

} // namespace

std::string UserStateDir() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A variable that is set but empty counts as unset, here and for HOME.
    if (state && *state) return (fs::path(state) / "torivela").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "state" / "torivela").string();
    return {};
}

std::vector<std::string> SessionFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty list, and an error during the walk
    // ends it with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSessionName(name)) names.push_back(name);
    }
    // The names start with the UTC time, so their order is the sessions'.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back((fs::path(folder) / name).string());
    return paths;
}

std::optional<uint32_t> SessionSeed(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    // Only the first line is looked at, and it must be a comment.
    if (!std::getline(file, line) || line.empty() || line[0] != '#') return std::nullopt;
    const std::string key = " --seed ";
    const size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    const char* digits = line.c_str() + at + key.size();
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // look like one from this call.
    errno = 0;
    const unsigned long long seed = std::strtoull(digits, &end, 10);
    // Refuses a key with no number after it and a value above 32 bits: 4294967295 passes,
    // 4294967296 does not. Text after the digits is allowed, because more flags may follow the
    // seed.
    if (end == digits || errno || seed > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(seed);
}

void SessionRecorder::RingPages::operator()(char* p) const {
    if (mappedBytes)
        ::munmap(p, mappedBytes);
    else
        delete[] p;
}

std::unique_ptr<char[], SessionRecorder::RingPages> SessionRecorder::MapRing(size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without a mapping the ring is a heap block.
    if (p == MAP_FAILED) return {new char[bytes], RingPages{0}};
    return {static_cast<char*>(p), RingPages{bytes}};
}

SessionRecorder::SessionRecorder(size_t ringBytes)
    : capacity(std::bit_ceil(std::max<size_t>(ringBytes, 64))), ring(MapRing(capacity)) {}

// Destroying a thread that is still joinable would terminate the process, so the writer is joined
// first.
SessionRecorder::~SessionRecorder() {
    Close();
}

std::optional<std::string> SessionRecorder::Open(const std::string& folder,
                                                 const std::string& header, size_t keep) {
    Close();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder + " (" + ec.message() + ")";
    std::vector<std::string> old = SessionFiles(folder);
    const size_t keepOld = keep ? keep - 1 : 0;
    for (size_t i = 0; i + keepOld < old.size(); ++i)
        fs::remove(old[i], ec);

    path = (fs::path(folder) / SessionName()).string();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path + " (" + std::strerror(errno) + ")";
    produced = 0;
    written = 0;
    lost = false;
    stopping = false;
    diskFailed = false;
    nudged = false;
    linesBeforeWriter = 0;
    Queue(header, true);
    return std::nullopt;
}

void SessionRecorder::StartWriter() {
    // The writer takes no asynchronous signals, so a SIGINT or a SIGSEGV sent
    // by kill(1) lands on a thread whose state the handlers know.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    writer = std::thread([this] { WriterLoop(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void SessionRecorder::Queue(std::string_view bytes, bool newline) {
    // Once lost is set it stays set until the next Open, so the file ends at a whole line and
    // never has a gap in the middle.
    if (lost.load(std::memory_order_relaxed)) return;
    const uint64_t head = produced.load(std::memory_order_relaxed);
    const size_t size = bytes.size() + (newline ? 1 : 0);
    // Both counters are running totals that do not wrap at the ring's end, so their difference is
    // the space in use.
    if (head + size - written.load(std::memory_order_acquire) > capacity) {
        lost.store(true, std::memory_order_relaxed);
        std::fprintf(stderr,
                     "torivela: the disk fell behind; the session recording %s stops here\n",
                     path.c_str());
        return;
    }
    // With a capacity of 64 and head at 120, index 56 is next: of 20 bytes, 8 fill the end of the
    // ring, 12 go to its start, and the newline lands at index 12.
    const size_t at = static_cast<size_t>(head & (capacity - 1));
    const size_t first = std::min(bytes.size(), capacity - at);
    std::memcpy(ring.get() + at, bytes.data(), first);
    std::memcpy(ring.get(), bytes.data() + first, bytes.size() - first);
    if (newline) ring[(head + bytes.size()) & (capacity - 1)] = '\n';
    // The release store comes after the copies, so a reader that acquires the new count also sees
    // the bytes below it.
    produced.store(head + size, std::memory_order_release);
}

void SessionRecorder::Append(std::string_view line) {
    if (fd < 0) return;
    Queue(line, true);
    // The writer starts once about a writer period's lines wait, so start-up
    // and a run that ends within its first frames never pay for a thread;
    // until then a crash handler or Close writes the lines out.
    if (!writer.joinable()) {
        if (++linesBeforeWriter >= StartWriterLines) StartWriter();
        return;
    }
    // Wake the writer early only when a quarter of the ring waits; otherwise
    // it comes by itself, and the frame makes no system call.
    const bool behind =
        produced.load(std::memory_order_relaxed) - written.load(std::memory_order_relaxed) >=
        capacity / 4;
    if (behind && !nudged) wake.notify_one();
    nudged = behind;
}

void SessionRecorder::WriteOut(uint64_t upTo) const {
    uint64_t from = written.load(std::memory_order_acquire);
    while (from < upTo && !diskFailed.load(std::memory_order_relaxed)) {
        const size_t at = static_cast<size_t>(from & (capacity - 1));
        // One write cannot cross the end of the ring: with a capacity of 1024, from 1000 to 1100
        // takes 24 bytes, then 76 from index 0.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(upTo - from, capacity - at));
        const ssize_t done = ::pwrite(fd, ring.get() + at, n, static_cast<off_t>(from));
        if (done < 0 && errno == EINTR) continue;
        // No retry after a refusal: diskFailed ends the writing and lost makes Queue drop later
        // lines.
        if (done <= 0) {
            diskFailed.store(true, std::memory_order_relaxed);
            lost.store(true, std::memory_order_relaxed);
            return;
        }
        from += static_cast<uint64_t>(done);
        // Only ever forward: a signal handler may have written further.
        uint64_t seen = written.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once written has reached from. Moving
        // written frees that ring space for Queue, so it must follow the pwrite.
        while (seen < from && !written.compare_exchange_weak(seen, from)) {
        }
    }
}

void SessionRecorder::WriterLoop() {
    while (true) {
        {
            std::unique_lock lock(wakeMutex);
            wake.wait_for(lock, WriterPeriod, [this] { return stopping.load(); });
        }
        // Read before produced: once stop is seen, the last pass covers all that was queued before
        // Close.
        const bool stop = stopping.load();
        WriteOut(produced.load(std::memory_order_acquire));
        if (stop) return;
    }
}

// A line interrupted halfway through its copy is left out, because Queue raises produced only at
// the end. The counter written stays untouched, so the writer may put the same bytes at the same
// offsets again.
void SessionRecorder::FlushFromSignal() const noexcept {
    if (fd < 0) return;
    // The same loop as the writer's, minus what a handler may not do.
    const uint64_t upTo = produced.load(std::memory_order_acquire);
    uint64_t from = written.load(std::memory_order_acquire);
    while (from < upTo) {
        const size_t at = static_cast<size_t>(from & (capacity - 1));
        const size_t n = static_cast<size_t>(std::min<uint64_t>(upTo - from, capacity - at));
        const ssize_t done = ::pwrite(fd, ring.get() + at, n, static_cast<off_t>(from));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        from += static_cast<uint64_t>(done);
    }
}

void SessionRecorder::Close() {
    if (fd < 0) return;
    {
        std::lock_guard lock(wakeMutex);
        stopping = true;
    }
    wake.notify_one();
    if (writer.joinable()) {
        writer.join();
    } else {
        WriteOut(produced.load(std::memory_order_acquire));
    }
    ::close(fd);
    fd = -1;
}

} // namespace torivela
