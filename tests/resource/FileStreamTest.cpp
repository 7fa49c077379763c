// FileStream over files, memory blocks and pack entries: reads cut at the end,
// all-or-nothing memory reads, seeking from every origin, writing, and the
// pack's shared handle.
#include "resource/FileStream.h"

#include "RawPack.h"
#include "TestSupport.h"
#include "resource/PackArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace torivela {
namespace {

using test::DataStart;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

// Counts up from `first`, so a byte's value tells which offset it was read from.
Bytes Iota(size_t n, uint8_t first = 0) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// A Block does not carry its length, which is why OpenMemory is given the size separately.
Block ToBlock(const Bytes& bytes) {
    Block block = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

// F_GETFD fails on a closed descriptor. The system reuses descriptor numbers, so ask before
// anything else is opened.
bool HandleIsOpen(FileHandle handle) {
    return ::fcntl(handle, F_GETFD) != -1;
}

TEST(FileStream, FileReadIsCutAtTheEnd) {
    ScratchDir dir;
    test::WriteFile(dir / "ten", Iota(10));
    FileStream stream;
    ASSERT_TRUE(stream.Open((dir / "ten").string(), false));
    EXPECT_EQ(stream.Size(), 10u);
    stream.Seek(4, SeekOrigin::Start);
    uint8_t buffer[100] = {};
    // Six bytes remain after offset 4, so a request for 100 returns those six and leaves the
    // cursor at the end.
    EXPECT_EQ(stream.Read(buffer, 100), 6u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[5], 9);
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
}

TEST(FileStream, MemoryReadIsAllOrNothing) {
    FileStream stream;
    ASSERT_TRUE(stream.OpenMemory(ToBlock(Iota(20)), 20));
    stream.Seek(10, SeekOrigin::Start);
    uint8_t buffer[100] = {};
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
    // Ten bytes remain, so even one too many yields nothing, where a file would have given the
    // ten.
    EXPECT_EQ(stream.Read(buffer, 11), 0u);
    EXPECT_EQ(stream.Read(buffer, 10), 10u); // the cursor did not move
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
}

// A memory source hands over its block and the bytes at the cursor only when
// they are all there; a file source never does.
TEST(FileStream, HandOverGivesTheBlockOnlyWhenTheBytesAreThere) {
    FileStream stream;
    ASSERT_TRUE(stream.OpenMemory(ToBlock(Iota(20)), 20));
    stream.Seek(12, SeekOrigin::Start);
    Block block;
    std::span<const uint8_t> bytes;
    // Nine bytes from offset 12 would end at 21, past the block's 20. A refusal leaves the stream
    // open and `block` untouched.
    EXPECT_FALSE(stream.HandOver(9, block, bytes));
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(block, nullptr);
    // Eight bytes end exactly at 20. Ownership of the whole block moves to the caller and the
    // stream closes.
    ASSERT_TRUE(stream.HandOver(8, block, bytes));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Iota(8, 12));
    // The span points into the block and is no copy, so the block must be kept as long as the
    // bytes are used.
    EXPECT_EQ(bytes.data(), block.get() + 12);

    ScratchDir dir;
    test::WriteFile(dir / "ten", Iota(10));
    FileStream file;
    ASSERT_TRUE(file.Open((dir / "ten").string(), false));
    Block none;
    EXPECT_FALSE(file.HandOver(4, none, bytes));
    EXPECT_TRUE(file.IsOpen());
}

TEST(FileStream, MemoryOfUnstatedLengthNeverReadsPastTheBlock) {
    FileStream stream;
    // A length of 0 means unstated: Size reports the largest 32-bit value, and reads return
    // nothing, even for bytes the block does hold.
    ASSERT_TRUE(stream.OpenMemory(ToBlock(Iota(4)), 0));
    EXPECT_EQ(stream.Size(), 0xFFFFFFFFu);
    uint8_t byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
}

TEST(FileStream, ReadsBeforeTheStartReadNothing) {
    FileStream memory;
    memory.OpenMemory(ToBlock(Iota(8)), 8);
    // The seek itself may go below zero; the read that follows is what refuses, even though part
    // of its range, offsets 0 and 1, exists.
    memory.Seek(-2, SeekOrigin::Start);
    uint8_t buffer[4];
    EXPECT_EQ(memory.Read(buffer, 4), 0u);
}

// Every origin, in both source kinds: the bytes read after each seek.
TEST(FileStream, SeekFromEachOrigin) {
    ScratchDir dir;
    Bytes data = Iota(16, 100);
    test::WriteFile(dir / "data", data);
    FileStream file, memory;
    ASSERT_TRUE(file.Open((dir / "data").string(), false));
    memory.OpenMemory(ToBlock(data), 16);
    struct Step {
        int32_t offset;
        int32_t origin;
        uint8_t expected; // first of four bytes read
    };
    // The order matters, since each read moves the cursor by four. After 3 from the start it
    // stands at 7, so 2 from the current position reads offset 9. The unknown origin 7 counts from
    // the current position too: 13 - 5 = 8.
    const Step steps[] = {{-4, 2, 112}, {3, 0, 103}, {2, 1, 109}, {-5, 7, 108}, {0, 0, 100}};
    for (FileStream* stream : {&file, &memory}) {
        for (const auto& s : steps) {
            stream->Seek(s.offset, s.origin);
            uint8_t got[4] = {};
            ASSERT_EQ(stream->Read(got, 4), 4u) << s.offset << "/" << s.origin;
            EXPECT_EQ(got[0], s.expected) << s.offset << "/" << s.origin;
            EXPECT_EQ(got[3], s.expected + 3);
        }
    }
}

TEST(FileStream, OpenAndWrite) {
    ScratchDir dir;
    FileStream stream;
    EXPECT_FALSE(stream.Open((dir / "missing").string(), false));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.Open(dir.Path().string(), false)); // a directory is not a file
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(stream.Open((dir / "fifo").string(), false)); // turned away, not waited on

    test::WriteFile(dir / "out", Iota(50));
    // Opening for writing empties the file at once, before anything is written.
    ASSERT_TRUE(stream.Open((dir / "out").string(), true));
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(test::ReadFile(dir / "out").size(), 0u);
    const char text[] = "score";
    EXPECT_EQ(stream.Write(text, 5), 5u);
    stream.Close();
    EXPECT_EQ(test::ReadFile(dir / "out"), (Bytes{'s', 'c', 'o', 'r', 'e'}));

    ASSERT_TRUE(stream.Open((dir / "out").string(), false));
    EXPECT_EQ(stream.Write(text, 5), 0u); // opened for reading
    // Opening memory on a stream that still has a file open replaces its source; memory cannot be
    // written either.
    stream.OpenMemory(ToBlock(Iota(8)), 8);
    EXPECT_EQ(stream.Write(text, 5), 0u);
}

// Builds one pack file for each test in a scratch directory and opens it, keeping the raw bytes in
// `fileBytes` so that reads can be compared by file offset.
class FileStreamPackTest : public ::testing::Test {
protected:
    // A stored entry at file offset 5000 followed by more data, and an LZSS one.
    void SetUp() override {
        // Sized so that the whole file is 6000 bytes long; subtracting DataStart(3) turns a file
        // offset into an index in `data`.
        Bytes data(6000 - DataStart(3));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        // At 5500: the LZSS stream "flag 0xFF, then eight literals".
        const Bytes lzss = {0xFF, 'l', 'z', 's', 's', 'd', 'a', 't', 'a'};
        std::copy(lzss.begin(), lzss.end(), data.begin() + (5500 - DataStart(3)));
        // An entry runs up to the next one's offset: STORED.BIN has 5500 - 5000 = 500 bytes. The
        // nameless last entry marks where the nine LZSS bytes end, at 5509, and the 8 is
        // PACKED.BIN's decoded size.
        fileBytes = test::RawPack(
            {{"STORED.BIN", 0, 5000}, {"PACKED.BIN", 1, 5500, 0, 8}, {"", 0, 5509}}, data);
        packPath = dir / "Data.tpf";
        test::WriteFile(packPath, fileBytes);
        ASSERT_TRUE(pack.Open(packPath.string()));
    }

    ScratchDir dir;
    std::filesystem::path packPath;
    Bytes fileBytes;
    PackArchive pack;
};

TEST_F(FileStreamPackTest, StoredEntryReadsInsideTheEntry) {
    FileStream stream;
    // Asked for in lower case, though the pack lists it in capitals: the name lookup ignores case.
    ASSERT_TRUE(stream.OpenInPack(pack, "stored.bin"));
    EXPECT_TRUE(stream.InPack());
    EXPECT_EQ(stream.Size(), 500u);
    stream.Seek(0, SeekOrigin::Start);
    // Position 0 of the stream is 5000 in the file, as the handle belongs to the whole pack.
    EXPECT_EQ(::lseek(stream.Handle(), 0, SEEK_CUR), 5000);

    stream.Seek(-4, SeekOrigin::End);
    uint8_t buffer[100] = {};
    // Four before the end is entry offset 496, file offset 5496. The read stops at 5500, where
    // PACKED.BIN begins.
    EXPECT_EQ(stream.Read(buffer, 100), 4u); // the file goes on, the entry does not
    EXPECT_EQ(0, std::memcmp(buffer, &fileBytes[5496], 4));

    stream.Seek(-1, SeekOrigin::Start); // the byte before the entry is not the stream's
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
}

TEST_F(FileStreamPackTest, CompressedEntryIsDecodedIntoMemory) {
    FileStream stream;
    ASSERT_TRUE(stream.OpenInPack(pack, "PACKED.BIN"));
    // The decoded bytes live in memory, so there is no file handle behind this stream.
    EXPECT_EQ(stream.Handle(), NoFileHandle);
    EXPECT_EQ(stream.Size(), 8u);
    char text[9] = {};
    EXPECT_EQ(stream.Read(text, 8), 8u);
    EXPECT_STREQ(text, "lzssdata");
    // A failed open also drops the entry that was open before.
    EXPECT_FALSE(stream.OpenInPack(pack, "MISSING.BIN"));
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(FileStreamPackTest, ClosingLeavesThePackHandleOpen) {
    FileHandle shared;
    {
        FileStream stream;
        ASSERT_TRUE(stream.OpenInPack(pack, "STORED.BIN"));
        // The number is kept past the stream's life so that the descriptor can be checked after
        // the destructor has run.
        shared = stream.Handle();
    }
    EXPECT_TRUE(HandleIsOpen(shared));
    FileStream again;
    ASSERT_TRUE(again.OpenInPack(pack, "STORED.BIN"));
    uint8_t byte = 0;
    EXPECT_EQ(again.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, fileBytes[5000]);
}

TEST(FileStream, DirectoryModeEntryOwnsItsFile) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "Data.tpf");
    test::WriteFile(dir / "Data.tpf" / "Cursor.wav", Iota(12));
    // Given a directory in place of a pack file, the archive serves the files inside it by name.
    // Each stream then has a handle of its own, which its destructor must close.
    PackArchive pack((dir / "Data.tpf").string());
    FileHandle handle;
    {
        FileStream stream;
        ASSERT_TRUE(stream.OpenInPack(pack, "Cursor.wav"));
        EXPECT_EQ(stream.Size(), 12u);
        handle = stream.Handle();
    }
    EXPECT_FALSE(HandleIsOpen(handle));
}

} // namespace
} // namespace torivela
