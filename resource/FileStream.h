// FileStream: the byte stream through which the game reads its data and writes
// its output files. One stream reads a file on disk, a memory block it owns, or
// an entry of a pack (a stored entry straight from the pack file, a compressed
// one decoded into memory first).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace torivela {

class PackArchive;

using Block = std::unique_ptr<uint8_t[]>;

// An open POSIX file descriptor, or NoFileHandle.
using FileHandle = int;
inline constexpr FileHandle NoFileHandle = -1;

// Opens a regular file for reading, or creates / truncates it for writing, and
// reports its length. Directories, special files and files too long for a
// 32-bit stream do not open.
FileHandle OpenFileHandle(const std::string& path, bool forWriting, uint32_t& length);
void CloseFileHandle(FileHandle handle);

enum class SeekOrigin : int32_t { Start = 0, Current = 1, End = 2 };

class FileStream {
public:
    FileStream() = default;
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Opens a file for reading, or creates / truncates it for writing.
    bool Open(const std::string& path, bool forWriting);
    // Takes over `block`. A `size` of 0 means the length is unknown: the size
    // then reads as all ones, and since the stream cannot know where the block
    // ends it treats it as holding no readable bytes.
    bool OpenMemory(Block block, uint32_t size);
    // Opens the named entry of `pack`, or of its overlay when that has one.
    bool OpenInPack(PackArchive& pack, const std::string& name);

    // File sources cut the read at the stream's end; memory sources copy all
    // of `count` bytes or nothing.
    uint32_t Read(void* buffer, uint32_t count);
    // A memory source holding `count` bytes at the cursor hands its block to
    // `block` and those bytes to `bytes` instead of copying them, and closes.
    // False (nothing changed) for file sources and when the bytes are not there.
    bool HandOver(uint32_t count, Block& block, std::span<const uint8_t>& bytes);
    uint32_t Write(const void* buffer, uint32_t count);
    // Never refuses: a later Read decides what can be read from there.
    // Origins other than Start and End act as Current.
    bool Seek(int32_t offset, int32_t origin);
    bool Seek(int32_t offset, SeekOrigin origin) {
        return Seek(offset, static_cast<int32_t>(origin));
    }
    void Close();

    uint32_t Size() const { return size; }
    bool IsOpen() const { return handle != NoFileHandle || memBase != nullptr; }
    bool InPack() const { return inPack; }
    // The file descriptor of a file source (owned by the pack in pack mode).
    FileHandle Handle() const { return handle; }

private:
    bool IsMemorySource() const { return handle == NoFileHandle; }

    FileHandle handle = NoFileHandle;
    uint32_t size = 0;
    uint32_t position = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    // Memory sources: the cursor is kept as a signed offset from memBase so
    // that seeking anywhere stays well defined; reads check it against memLength.
    int64_t memCursor = 0;
    Block memBase;
    uint32_t memLength = 0;
    bool inPack = false;
    bool ownsHandle = true;
};

} // namespace torivela
