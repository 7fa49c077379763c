// PackArchive in directory and pack mode: lookup with case folding, entry
// lengths from the table, unknown methods, and malformed packs that must open
// empty or leave just their bad entries unreadable.
#include "resource/PackArchive.h"

#include "RawPack.h"
#include "TestSupport.h"
#include "resource/LzssCodec.h"
#include "resource/PackWriter.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using test::DataStart;
using test::RawEntry;
using test::RawPack;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Read(PackArchive& pack, std::string_view name) {
    Block block;
    uint32_t length = pack.ReadEntry(name, block);
    return block ? Bytes(block.get(), block.get() + length) : Bytes{};
}

// Looks at the block, not the length: a readable entry of length zero still yields a non-null
// block, as HUF.EMPTY does below. Read cannot show the difference, since it returns empty bytes in
// both cases.
bool Readable(PackArchive& pack, std::string_view name) {
    Block block;
    pack.ReadEntry(name, block);
    return block != nullptr;
}

class PackArchiveTest : public ::testing::Test {
protected:
    PackArchive& OpenBytes(const Bytes& bytes) {
        test::WriteFile(dir / "Test.tpf", bytes);
        pack.Open((dir / "Test.tpf").string());
        return pack;
    }

    ScratchDir dir;
    PackArchive pack;
};

TEST_F(PackArchiveTest, ReadsEveryMethodAndFoldsCase) {
    Bytes repetitive;
    for (int i = 0; i < 3000; ++i)
        repetitive.push_back(static_cast<uint8_t>("tori"[i % 4]));
    PackWriter writer;
    ASSERT_EQ(writer.Add("Decide.wav", Text("plain"), PackMethodChoice::Stored), "");
    ASSERT_EQ(writer.Add("lz.bin", repetitive, PackMethodChoice::Lzss), "");
    ASSERT_EQ(writer.Add("huff.bin", repetitive, PackMethodChoice::LzssHuffman), "");
    ASSERT_EQ(writer.Add("\x82\x81\x83\xbf.bmp", Text("wide"), PackMethodChoice::Stored), "");
    OpenBytes(writer.Bytes());
    ASSERT_TRUE(pack.IsOpen());
    EXPECT_EQ(pack.Mode(), PackMode::Pack);

    EXPECT_EQ(Read(pack, "decide.wav"), Text("plain"));
    EXPECT_EQ(Read(pack, "DECIDE.WAV"), Text("plain"));
    // The name holds two-byte characters. This lookup has 82 60 where the stored name was given as
    // 82 81, and 83 9F for 83 BF, pairs that folding ASCII letters byte by byte would not equate.
    EXPECT_EQ(Read(pack, "\x82\x60\x83\x9f.BMP"), Text("wide"));
    EXPECT_EQ(Read(pack, "\x82\x81\x83\xbf.bmp"), Text("wide"));
    EXPECT_EQ(Read(pack, "Lz.Bin"), repetitive);
    EXPECT_EQ(Read(pack, "huff.bin"), repetitive);
    EXPECT_FALSE(Readable(pack, "decide.wa"));

    FileHandle handle;
    EXPECT_EQ(pack.OpenEntryHandle("decide.wav", handle), 5u);
    EXPECT_NE(handle, NoFileHandle);
    EXPECT_EQ(pack.OpenEntryHandle("LZ.BIN", handle), 0u); // compressed: nothing to stream
    // The failed call must overwrite the value left by the successful one, so that callers can
    // test the handle alone.
    EXPECT_EQ(handle, NoFileHandle);
}

TEST_F(PackArchiveTest, StoredLengthsComeFromConsecutiveOffsets) {
    // A stored length is derived, not read from a field: the next entry's offset minus the entry's
    // own, so 100 - 64 = 36 and 250 - 100 = 150. The last entry has no successor and just marks
    // the end, so Entries() counts two and END can be neither found nor opened.
    OpenBytes(RawPack({{"FIRST", 0, 64}, {"SECOND", 0, 100}, {"END", 0, 250}}, {}, 250));
    ASSERT_EQ(pack.Entries().size(), 2u);
    EXPECT_EQ(pack.StoredLength(0), 36u);
    EXPECT_EQ(pack.StoredLength(1), 150u);
    EXPECT_EQ(Read(pack, "SECOND").size(), 150u);
    EXPECT_FALSE(pack.Find("END"));
    FileHandle handle;
    EXPECT_EQ(pack.OpenEntryHandle("END", handle), 0u);
}

TEST_F(PackArchiveTest, UnknownMethodIsPassedOverOnlyByReadEntry) {
    // Both entries share a name and hold three bytes each: "bad" under method 5, then "gud"
    // stored. ReadEntry goes on to the next entry of that name, while OpenEntryHandle stops at the
    // first match and gives up.
    uint32_t start = DataStart(3);
    OpenBytes(RawPack({{"SAME.BIN", 5, start}, {"SAME.BIN", 0, start + 3}, {"", 0, start + 6}},
                      Text("badgud")));
    EXPECT_EQ(Read(pack, "same.bin"), Text("gud"));
    FileHandle handle;
    EXPECT_EQ(pack.OpenEntryHandle("same.bin", handle), 0u);
    EXPECT_EQ(handle, NoFileHandle);
}

TEST_F(PackArchiveTest, NamesLongerThan34BytesFindNothing) {
    // The 35-byte name comes first and holds "a". If only 34 bytes were compared, the lookup of
    // name34 would hit that entry and return "a" instead of "b".
    std::string name34(34, 'N'), name35(35, 'N');
    uint32_t start = DataStart(3);
    OpenBytes(
        RawPack({{name35, 0, start}, {name34, 0, start + 1}, {"", 0, start + 2}}, Text("ab")));
    EXPECT_EQ(Read(pack, name34), Text("b"));
    EXPECT_FALSE(pack.Find(name35)); // also the unterminated entry name cannot match
    EXPECT_FALSE(pack.Find(name35 + "N"));
}

TEST_F(PackArchiveTest, EmptyOrMissingPackFindsNothing) {
    for (const Bytes& bytes : {RawPack({}, {}, 64), Bytes(10, 0)}) {
        OpenBytes(bytes);
        EXPECT_FALSE(pack.IsOpen());
        EXPECT_FALSE(Readable(pack, "ANY"));
    }
    PackArchive missing((dir / "Missing.tpf").string());
    EXPECT_FALSE(missing.IsOpen());
    FileHandle handle;
    EXPECT_EQ(missing.OpenEntryHandle("ANY", handle), 0u);
}

TEST_F(PackArchiveTest, TableThatCannotFitOpensEmpty) {
    uint32_t start = DataStart(2);
    Bytes shortTable = RawPack({{"A", 0, start}, {"", 0, start}});
    shortTable.pop_back();
    // The declared counts are 1000 and 0xFFFFFFFF against two real entries. The larger one times
    // the entry size does not fit in 32 bits, so a 32-bit product would wrap and could seem to fit
    // the file.
    const std::pair<const char*, Bytes> cases[] = {
        {"count beyond the file",
         RawPack({{"A", 0, start}, {"", 0, start + 1}}, Text("a"), 0, 1000)},
        {"huge count", RawPack({{"A", 0, start}, {"", 0, start}}, {}, 0, 0xFFFFFFFF)},
        {"table one byte short", shortTable},
    };
    for (const auto& [what, bytes] : cases) {
        OpenBytes(bytes);
        EXPECT_FALSE(pack.IsOpen()) << what;
        EXPECT_TRUE(pack.Entries().empty()) << what;
    }
}

TEST_F(PackArchiveTest, EntriesWithBadOffsetsAreUnreadable) {
    // A takes the first eight bytes. B's length would be 4 - 8 = -4, which unsigned 32-bit
    // arithmetic turns into 4294967292, so the order of the offsets matters before any
    // subtraction. C would need 4996 bytes where 8 remain.
    uint32_t start = DataStart(4);
    // B's data ends before it starts; C's runs past the end of the file.
    OpenBytes(
        RawPack({{"A", 0, start}, {"B", 0, start + 8}, {"C", 0, start + 4}, {"", 0, start + 5000}},
                Text("aaaabbbbcccc")));
    EXPECT_EQ(Read(pack, "A"), Text("aaaabbbb"));
    EXPECT_FALSE(Readable(pack, "B"));
    EXPECT_FALSE(Readable(pack, "C"));
    FileHandle handle;
    EXPECT_EQ(pack.OpenEntryHandle("B", handle), 0u);
    EXPECT_EQ(pack.OpenEntryHandle("C", handle), 0u);
    EXPECT_EQ(handle, NoFileHandle);
}

// Compressed entries whose lengths their data cannot produce are refused
// before anything is allocated; the bounds themselves are accepted.
TEST_F(PackArchiveTest, ImplausibleDecodedLengthsAreRefused) {
    uint32_t start = DataStart(8);
    Bytes data(45, 0);
    // The last two numbers of a compressed entry are its symbol count and decoded length. LZSS
    // yields at most 9 bytes per stream byte, as a two-byte match gives up to 18: each LZ entry
    // has 10 stored bytes, so 90 passes and 91 does not. Huffman entries are bounded by their
    // symbols, 40 * 9 = 360. HUF.HUGE claims enough symbols to pass that rule and tests the cap
    // MaxDecodedEntryLength.
    OpenBytes(RawPack({{"LZ.AT.BOUND", 1, start, 0, 90},
                       {"LZ.HUGE", 1, start + 10, 0, 0xFFFFFFFF},
                       {"LZ.JUST.OVER", 1, start + 20, 0, 91},
                       {"HUF.AT.BOUND", 2, start + 30, 40, 360},
                       {"HUF.DECODED", 2, start + 35, 40, 361},
                       {"HUF.HUGE", 2, start + 40, 0xFFFFFFFF, MaxDecodedEntryLength + 1},
                       {"HUF.EMPTY", 2, start + 40, 0, 0},
                       {"", 0, start + 45}},
                      data));
    // Ten zero bytes decode to just 12 bytes, one flag byte and four matches of 3; the rest of the
    // 90 is zero fill. The bound judges the claimed length, not what this stream yields.
    EXPECT_EQ(Read(pack, "LZ.AT.BOUND").size(), 90u);
    EXPECT_FALSE(Readable(pack, "LZ.HUGE"));
    EXPECT_FALSE(Readable(pack, "LZ.JUST.OVER"));
    EXPECT_EQ(Read(pack, "HUF.AT.BOUND").size(), 360u);
    EXPECT_FALSE(Readable(pack, "HUF.DECODED"));
    EXPECT_FALSE(Readable(pack, "HUF.HUGE"));
    EXPECT_TRUE(Readable(pack, "HUF.EMPTY"));
}

// A one-leaf tree codes every symbol in no bits, so two stored bytes may
// legally hold thousands of symbols: such an entry reads whole.
TEST_F(PackArchiveTest, SingleLeafHuffmanEntryReadsWhole) {
    // Bit 0 (a leaf) and the symbol 0xFF: every LZSS-stream byte is 0xFF, a
    // flag byte of eight literals followed by the literals.
    uint32_t start = DataStart(2);
    // 8000 literals need one flag byte for every eight, 1000 in all, so the stream is 9000 symbols
    // long. Two stored bytes can carry that many, which is why stored bits cannot limit the symbol
    // count.
    OpenBytes(RawPack({{"BLANK.BMP", 2, start, 9000, 8000}, {"", 0, start + 2}}, {0x7F, 0x80}));
    EXPECT_EQ(Read(pack, "Blank.bmp"), Bytes(8000, 0xFF));
}

TEST_F(PackArchiveTest, DirectoryModeServesFilesInsideOnly) {
    std::filesystem::create_directories(dir / "Data.tpf" / "sub");
    test::WriteFile(dir / "Data.tpf" / "Cursor.wav", Text("wave"));
    test::WriteFile(dir / "Data.tpf" / "sub" / "Inner.bin", Text("inner"));
    test::WriteFile(dir / "Secret.txt", Text("secret"));
    pack.Open((dir / "Data.tpf").string());
    ASSERT_EQ(pack.Mode(), PackMode::Directory);

    FileHandle handle;
    EXPECT_EQ(pack.OpenEntryHandle("Cursor.wav", handle), 4u);
    ASSERT_NE(handle, NoFileHandle);
    CloseFileHandle(handle);
    EXPECT_FALSE(Readable(pack, "Cursor.wav")); // ReadEntry serves pack mode only

    // Secret.txt and sub/Inner.bin do exist, so their refusal does not come from a missing file.
    // Only plain names of files directly in the folder are served, which puts subfolders out of
    // reach too.
    const std::string outside[] = {"../Secret.txt",
                                   (dir / "Secret.txt").string(),
                                   "sub/Inner.bin",
                                   "sub\\Inner.bin",
                                   "..",
                                   ".",
                                   "",
                                   "sub"};
    for (const auto& name : outside) {
        EXPECT_EQ(pack.OpenEntryHandle(name, handle), 0u) << name;
        EXPECT_EQ(handle, NoFileHandle) << name;
    }
}

// An extracted pack has upper-case file names while the game asks for
// "Explosion.wav": a folder is searched case-blind after the exact name.
TEST_F(PackArchiveTest, DirectoryModeIgnoresLetterCase) {
    std::filesystem::create_directories(dir / "Data.tpf" / "SUB");
    test::WriteFile(dir / "Data.tpf" / "EXPLOSION.WAV", Text("boom"));
    // Two names that differ only in case need a case-sensitive file system; elsewhere the second
    // write would replace the first and "mixed" would be gone.
    test::WriteFile(dir / "Data.tpf" / "Font.tfn", Text("mixed"));
    test::WriteFile(dir / "Data.tpf" / "FONT.TFN", Text("upper"));
    test::WriteFile(dir / "Data.tpf" / "\x82\x81.BMP", Text("wide"));
    test::WriteFile(dir / "Data.tpf" / "SUB" / "INNER.BIN", Text("inner"));
    pack.Open((dir / "Data.tpf").string());

    auto content = [&](const std::string& name) {
        FileStream stream;
        if (!stream.OpenInPack(pack, name)) return std::string("(none)");
        std::string bytes(stream.Size(), '\0');
        stream.Read(bytes.data(), stream.Size());
        return bytes;
    };
    // FONT.TFN sorts before Font.tfn because 'O' (0x4F) is below 'o' (0x6F). Picking the smaller
    // name makes the result independent of the order in which the folder is listed. The two "sub"
    // cases show that the case-blind search still refuses subfolders and their contents.
    const std::pair<std::string, std::string> cases[] = {
        {"Explosion.wav", "boom"},
        {"explosion.WAV", "boom"},
        {"Font.tfn", "mixed"}, // the exact name first
        {"FONT.TFN", "upper"},
        {"font.tfn", "upper"},    // of two case-blind matches, the smaller name
        {"\x82\x60.bmp", "wide"}, // a full-width letter folds as a whole character
        {"sub/inner.bin", "(none)"},
        {"SUB", "(none)"},
        {"Missing.wav", "(none)"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(content(name), expected) << name;
}

} // namespace
} // namespace torivela
