// PackWriter: the file layout it writes, the names it refuses, and the choice
// of method per entry.
#include "resource/PackWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace torivela {
namespace {

using Bytes = std::vector<uint8_t>;

// The generator has a fixed seed, so every run sees the same bytes and a failure can be repeated.
// Such noise gives a compressor almost nothing to work with.
Bytes Random(size_t n) {
    std::mt19937 rng(7);
    Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

// The four letters repeat, and all of them move up by one after every 997 bytes. At 70000 bytes
// the shift reaches 69999 / 997 = 70, so the largest value is 'p' + 70 = 182 and the cast never
// wraps.
Bytes Repetitive(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>("pack"[i % 4] + i / 997);
    return bytes;
}

TEST(PackWriter, WritesHeaderTableEndMarkAndData) {
    PackWriter writer;
    ASSERT_EQ(writer.Add("b.txt", Bytes{1, 2, 3}, PackMethodChoice::Stored), "");
    ASSERT_EQ(writer.Add("\x82\x81.bin", Bytes{4}, PackMethodChoice::Stored), "");
    Bytes file = writer.Bytes();
    // A header of 16 bytes, three table slots of 48 (two files and the end mark) and 4 data bytes
    // make 164. The slots therefore start at 16, 64 and 112, and the data at 160.
    ASSERT_EQ(file.size(), 16u + 3 * 48 + 4);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), Bytes(12, 0));
    EXPECT_EQ(ReadLittle32(&file[12]), 3u);

    PackEntry first = ParseEntry(&file[16]), second = ParseEntry(&file[64]),
              end = ParseEntry(&file[112]);
    EXPECT_EQ(first.Name(), "B.TXT");
    // 82 81 is the full-width small a, and its capital is 82 60. The name is folded as Shift-JIS,
    // not just in its ASCII part.
    EXPECT_EQ(second.Name(), "\x82\x60.BIN");
    EXPECT_EQ(end.Name(), "");
    EXPECT_EQ(first.method, 0);
    EXPECT_EQ(first.dataOffset, 160u);
    EXPECT_EQ(second.dataOffset, 163u);
    // The end mark holds the offset just past the data, so neighbouring offsets give the stored
    // sizes: 163 - 160 = 3 and 164 - 163 = 1.
    EXPECT_EQ(end.dataOffset, 164u);
    EXPECT_EQ(Bytes(file.begin() + 160, file.end()), (Bytes{1, 2, 3, 4}));
}

TEST(PackWriter, RefusesNamesThatCannotBeLookedUp) {
    PackWriter writer;
    ASSERT_EQ(writer.Add(std::string(34, 'x'), {}, PackMethodChoice::Stored), "");
    ASSERT_EQ(writer.Add("Decide.wav", {}, PackMethodChoice::Stored), "");
    // These are one byte over the accepted 34, an empty name, a name with a zero byte inside, and
    // two that equal "Decide.wav" once upper-cased. The explicit length 3 keeps the zero byte in
    // the string.
    const std::string refused[] = {std::string(35, 'y'), "", std::string("a\0b", 3), "DECIDE.WAV",
                                   "decide.WAV"};
    for (const auto& name : refused)
        EXPECT_NE(writer.Add(name, {}, PackMethodChoice::Stored), "") << name;
    // A refused name must leave the table as it was, with just the two accepted entries.
    EXPECT_EQ(writer.Entries().size(), 2u);
}

// Best keeps the smallest form, and on a tie the simpler method.
TEST(PackWriter, BestKeepsTheSmallestForm) {
    const std::pair<const char*, Bytes> inputs[] = {{"empty", {}},
                                                    {"one byte", {42}},
                                                    {"random", Random(5000)},
                                                    {"repetitive", Repetitive(70000)}};
    for (const auto& [what, data] : inputs) {
        EncodedEntry best = EncodeEntry("E", data, PackMethodChoice::Best);
        size_t smallest = data.size();
        PackMethod simplest = PackMethod::Stored;
        for (auto choice : {PackMethodChoice::Lzss, PackMethodChoice::LzssHuffman}) {
            EncodedEntry e = EncodeEntry("E", data, choice);
            // The strict comparison lets the earlier, simpler method win a tie. For the empty
            // input the smallest size is already 0, so Stored stays.
            if (e.stored.size() < smallest) {
                smallest = e.stored.size();
                simplest = e.method;
            }
        }
        EXPECT_EQ(best.stored.size(), smallest) << what;
        EXPECT_EQ(best.method, simplest) << what;
        EXPECT_EQ(best.decodedLength, data.size()) << what;
    }
    // Without this check the loop would also pass if neither compressor ever shrank anything.
    EXPECT_NE(EncodeEntry("E", Repetitive(70000), PackMethodChoice::Best).method,
              PackMethod::Stored);
}

} // namespace
} // namespace torivela
