// FileStream over POSIX file descriptors and owned memory blocks.
#include "resource/FileStream.h"

#include "resource/PackArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace torivela {

// Reads bytes alike from a disk file, an owned memory block or a pack entry. Opening closes the
// former source, then sets either a descriptor with start, position and end as absolute file
// offsets, or a block with its own cursor and length. Having no descriptor is what marks a memory
// source, so Read, Write, Seek and HandOver branch on that. A closed stream takes the same branch,
// where the missing block makes reads return 0.
FileHandle OpenFileHandle(const std::string& path, bool forWriting, uint32_t& length) {
    // Non-blocking open so that a FIFO is turned away instead of waiting for a writer.
    int flags = forWriting ? (O_WRONLY | O_CREAT | O_TRUNC) : (O_RDONLY | O_NONBLOCK);
    FileHandle fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return NoFileHandle;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > std::numeric_limits<uint32_t>::max()) {
        ::close(fd);
        return NoFileHandle;
    }
    // Non-blocking mode was needed only for the open itself; a regular file goes back to ordinary
    // reads.
    if (!forWriting) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    length = static_cast<uint32_t>(info.st_size);
    return fd;
}

void CloseFileHandle(FileHandle handle) {
    if (handle != NoFileHandle) ::close(handle);
}

FileStream::~FileStream() {
    Close();
}

bool FileStream::Open(const std::string& path, bool forWriting) {
    Close();
    uint32_t length = 0;
    FileHandle fd = OpenFileHandle(path, forWriting, length);
    if (fd == NoFileHandle) return false;
    handle = fd;
    ownsHandle = true;
    inPack = false;
    position = start = 0;
    size = end = length;
    return true;
}

bool FileStream::OpenMemory(Block block, uint32_t blockSize) {
    Close();
    memBase = std::move(block);
    memCursor = 0;
    memLength = blockSize;
    size = blockSize == 0 ? std::numeric_limits<uint32_t>::max() : blockSize;
    inPack = false;
    return true;
}

bool FileStream::OpenInPack(PackArchive& pack, const std::string& name) {
    // The overlay is tried first, and its own overlay before it, so the topmost pack holding the
    // name wins. A miss there leaves the stream closed and falls through to this pack.
    if (PackArchive* overlay = pack.Overlay(); overlay && OpenInPack(*overlay, name)) return true;
    Close();
    FileHandle entryHandle = NoFileHandle;
    uint32_t length = pack.OpenEntryHandle(name, entryHandle);
    if (entryHandle != NoFileHandle) {
        // The descriptor arrives placed at the entry's first byte, so its current offset becomes
        // the start of the readable range.
        off_t here = ::lseek(entryHandle, 0, SEEK_CUR);
        handle = entryHandle;
        // In directory mode the stream must close the descriptor itself; otherwise it belongs to
        // the pack and Close leaves it open.
        ownsHandle = pack.Mode() == PackMode::Directory;
        inPack = true;
        start = position = here < 0 ? 0 : static_cast<uint32_t>(here);
        size = length;
        end = start + size;
        return true;
    }
    Block block;
    uint32_t decoded = pack.ReadEntry(name, block);
    if (!block) return false;
    memBase = std::move(block);
    memCursor = 0;
    memLength = decoded;
    size = decoded;
    inPack = true;
    return true;
}

uint32_t FileStream::Read(void* buffer, uint32_t count) {
    if (IsMemorySource()) {
        // All or nothing: with 10 bytes and the cursor at 8, asking for 4 returns 0 and the cursor
        // stays at 8.
        if (!memBase || memCursor < 0 || memCursor + count > memLength) return 0;
        if (count > 0) std::memcpy(buffer, memBase.get() + memCursor, count);
        memCursor += count;
        return count;
    }
    // A file source reads only between start and end, wherever a seek left it.
    if (position < start || position >= end) return 0;
    // Keeps a read inside a pack entry from running into the next one: position 140, end 150 and
    // count 20 give 10 bytes.
    count = std::min(count, end - position);
    ssize_t got;
    do {
        got = ::read(handle, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return 0;
    position += static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got);
}

bool FileStream::HandOver(uint32_t count, Block& block, std::span<const uint8_t>& bytes) {
    if (!IsMemorySource() || !memBase || memCursor < 0 || memCursor + count > memLength)
        return false;
    // Close resets the cursor, so it is saved first; moving the block out beforehand keeps Close
    // from freeing it.
    const int64_t cursor = memCursor;
    block = std::move(memBase);
    bytes = std::span<const uint8_t>(block.get() + cursor, count);
    Close();
    return true;
}

uint32_t FileStream::Write(const void* buffer, uint32_t count) {
    if (IsMemorySource()) return 0;
    ssize_t put;
    do {
        put = ::write(handle, buffer, count);
    } while (put < 0 && errno == EINTR);
    // May be less than count, since a short write is not continued here.
    return put < 0 ? 0 : static_cast<uint32_t>(put);
}

bool FileStream::Seek(int32_t offset, int32_t origin) {
    if (IsMemorySource()) {
        if (origin == 0)
            memCursor = offset;
        else if (origin == 2)
            memCursor = int64_t{memLength} + offset;
        else
            memCursor += offset;
        return true;
    }
    // Positions are 32-bit and wrap like the stream's fields do.
    uint32_t base = origin == 0 ? start : origin == 2 ? end : position;
    // Unsigned wrapping makes negative offsets work: base 100 with offset -10 gives 90.
    position = base + static_cast<uint32_t>(offset);
    ::lseek(handle, static_cast<off_t>(position), SEEK_SET);
    return true;
}

void FileStream::Close() {
    if (!inPack || ownsHandle) CloseFileHandle(handle);
    handle = NoFileHandle;
    memBase.reset();
    memCursor = 0;
    memLength = 0;
    size = position = start = end = 0;
    inPack = false;
    ownsHandle = true;
}

} // namespace torivela
