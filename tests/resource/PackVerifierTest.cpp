// VerifyPack: a sound pack passes, and each kind of table or stream fault is
// named.
#include "resource/PackVerifier.h"

#include "RawPack.h"
#include "TestSupport.h"
#include "resource/PackWriter.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using test::DataStart;
using test::RawPack;
using Bytes = std::vector<uint8_t>;

// Joins the messages with newlines, so an empty string means that VerifyPack reported nothing. The
// scratch folder lasts for one call, and no two cases share a file.
std::string Problems(const Bytes& pack) {
    test::ScratchDir dir;
    test::WriteFile(dir / "v.tpf", pack);
    std::string joined;
    for (const auto& p : VerifyPack((dir / "v.tpf").string()))
        joined += p + "\n";
    return joined;
}

TEST(PackVerifier, SoundPackHasNoProblems) {
    PackWriter writer;
    Bytes data(3000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i % 13);
    ASSERT_EQ(writer.Add("A", data, PackMethodChoice::Stored), "");
    ASSERT_EQ(writer.Add("B", data, PackMethodChoice::Lzss), "");
    ASSERT_EQ(writer.Add("C", data, PackMethodChoice::LzssHuffman), "");
    EXPECT_EQ(Problems(writer.Bytes()), "");
}

TEST(PackVerifier, NamesEachProblem) {
    // The count given to DataStart includes the end entry, so s2 goes with one real entry and s3
    // with two.
    uint32_t s2 = DataStart(2), s3 = DataStart(3);
    // "flag 0xFF + 2 literals" decodes to 2 bytes; "flag 0, match of 18" to 18.
    const Bytes twoLiterals = {0xFF, 'a', 'b'}, oneMatch = {0x00, 0x00, 0x0F};
    // Each first string must appear somewhere in the joined messages, so a pack may have further
    // problems: the entry "lower" is itself reported for its case, and the fault in A after it
    // must still be found. In the last case 3 stored bytes times 9 allow 27, one less than the
    // claimed 28. The claims of 3 and 17 lie within that limit, so those faults show up only when
    // the stream is decoded.
    const std::pair<const char*, Bytes> cases[] = {
        {"shorter than the 16-byte header", Bytes(8, 0)},
        {"entry count is 0", RawPack({}, {}, 32)},
        {"does not fit", RawPack({{"A", 0, s2}, {"", 0, s2}}, {}, 0, 9)},
        {"unknown method 7", RawPack({{"A", 7, s2}, {"", 0, s2}})},
        {"not upper case", RawPack({{"a", 0, s2}, {"", 0, s2}})},
        {"not zero-terminated", RawPack({{std::string(35, 'A'), 0, s2}, {"", 0, s2}})},
        {"duplicate of entry 0", RawPack({{"A", 0, s3}, {"A", 0, s3}, {"", 0, s3}})},
        {"below the previous",
         RawPack({{"A", 0, s3 + 2}, {"B", 0, s3}, {"", 0, s3 + 4}}, Bytes(4))},
        {"past the end of the file", RawPack({{"A", 0, s2}, {"", 0, s2 + 100}})},
        {"inside the header or table", RawPack({{"A", 0, 20}, {"", 0, s2}})},
        {"short of its decoded length 3",
         RawPack({{"lower", 0, s3}, {"A", 1, s3, 0, 3}, {"", 0, s3 + 3}}, twoLiterals)},
        {"more than its decoded length 17",
         RawPack({{"A", 1, s2, 0, 17}, {"", 0, s2 + 3}}, oneMatch)},
        {"implausible", RawPack({{"A", 1, s2, 0, 28}, {"", 0, s2 + 3}}, oneMatch)},
    };
    for (const auto& [expected, pack] : cases)
        EXPECT_NE(Problems(pack).find(expected), std::string::npos) << expected << " not in:\n"
                                                                    << Problems(pack);
}

} // namespace
} // namespace torivela
