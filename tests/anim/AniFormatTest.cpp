// Animation files: timeline expansion, parsing and the rejection of malformed files.
#include "anim/AniFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace torivela {
namespace {

// Checks the animation format from three sides: timeline expansion, an encode and parse round
// trip, and altered files that ParseAni must refuse. SampleFile feeds the last two with six cells
// and sequences of three, zero and one frames. The byte offsets and sizes used below depend on
// those counts.
AniFile SampleFile() {
    AniFile file;
    file.imageName = "Bomb.bmp";
    file.cells = {{0, 0, 32, 16, 16, 16, 0}, {32, 0, 8, 8, 4, 4, 1},  {0, 16, 8, 8, 0, 0, 0},
                  {8, 16, 8, 8, 0, 0, 0},    {16, 16, 8, 8, 0, 0, 0}, {24, 16, 8, 8, 0, 0, 0}};
    file.sequences = {{{2, 3}, {0, 0}, {5, 2}}, {}, {{1, 1}}};
    return file;
}

TEST(AniFormatTest, SequencesExpandIntoTimelines) {
    // Frames (cell 2, 3 ticks), (cell 0, 0 ticks), (cell 5, 2 ticks).
    SequenceTimeline seq = ExpandSequence({{2, 3}, {0, 0}, {5, 2}});
    EXPECT_EQ(seq.totalTicks, 5u);
    // Starts are running sums of ticks: 0, then 3, then 3 + 0. The zero-tick frame shares its
    // start with the next one and leaves no entry in the timeline, which holds one cell index per
    // tick.
    EXPECT_EQ(seq.frameStarts, (std::vector<uint32_t>{0, 3, 3}));
    EXPECT_EQ(seq.timeline, (std::vector<uint32_t>{2, 2, 2, 5, 5}));

    SequenceTimeline empty = ExpandSequence({});
    EXPECT_EQ(empty.totalTicks, 0u);
    EXPECT_TRUE(empty.timeline.empty());
    EXPECT_TRUE(empty.frameStarts.empty());
}

TEST(AniFormatTest, EncodedFilesParseBack) {
    const AniFile file = SampleFile();
    const std::vector<uint8_t> bytes = EncodeAni(file);
    // A 48-byte header, 28 bytes per cell, then for each sequence a 4-byte frame count and 8 bytes
    // per frame: 48 + 168 + 28 + 4 + 12 = 260.
    ASSERT_EQ(bytes.size(), 48u + 6 * 28 + (4 + 3 * 8) + 4 + (4 + 8));
    EXPECT_EQ(std::memcmp(bytes.data(), "ANI\0", 4), 0);
    AniFile back;
    std::string why;
    ASSERT_TRUE(ParseAni(bytes, back, &why)) << why;
    EXPECT_EQ(back, file);
}

TEST(AniFormatTest, MalformedFilesAreRejected) {
    const std::vector<uint8_t> good = EncodeAni(SampleFile());
    // Takes the bytes by value, so the good file stays intact, and writes little-endian:
    // 0x4D494E41 comes out as the letters ANIM.
    auto put = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    // Offset 216; the first frame's cell index follows at +4 and its ticks at +8.
    const size_t sequences = 48 + 6 * 28; // first frame count
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cell count lies at 40 and the sequence count at 44. With 0x40000000 sequences of at
    // least 4 bytes, a 32-bit size would wrap to 0. Cell 6 is one past the last of six, and
    // 0xFFFFFFF0 is -16 as a signed width.
    std::vector<Case> cases = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 47)},
        {"magic ANIM", put(good, 0, 0x4D494E41)},
        {"unterminated image name",
         [&] {
             auto b = good;
             // Fills the name field, bytes 8 to 39, leaving no terminator, and stops short of the
             // cell count.
             std::memset(&b[8], 'x', 32);
             return b;
         }()},
        {"cell count past the end", put(good, 40, 1000)},
        {"huge cell count", put(good, 40, 0xFFFFFFFF)},
        {"huge sequence count", put(good, 44, 0x40000000)},
        {"one sequence too many", put(good, 44, 4)},
        {"frame count past the end", put(good, sequences, 100)},
        {"frame names a missing cell", put(good, sequences + 4, 6)},
        {"negative cell width", put(good, 48 + 8, 0xFFFFFFF0)},
        {"ticks beyond the limit", put(good, sequences + 8, 0xFFFFFFFF)},
        {"cut inside a frame", std::vector<uint8_t>(good.begin(), good.end() - 3)},
    };
    for (const auto& c : cases) {
        AniFile out;
        std::string why;
        EXPECT_FALSE(ParseAni(c.bytes, out, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        // Holds for late failures too: a file cut in its last frame must not leave the cells
        // already read.
        EXPECT_TRUE(out.cells.empty() && out.sequences.empty()) << c.what;
    }
}

} // namespace
} // namespace torivela
