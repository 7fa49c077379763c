// The PCM and MS ADPCM wave readers: accepted layouts, the decoding of hand-made
// blocks, chunked reading with seeking, and malformed files refused.
#include "WaveBytes.h"
#include "sound/AdpcmWaveReader.h"
#include "sound/MsAdpcm.h"
#include "sound/PcmWaveReader.h"
#include "sound/WaveOpen.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace torivela {
namespace {

using test::Chunk;
using test::PutLe16;

// One mono block: predictor 0, delta 16, samples 2 and 1, then code bytes.
std::vector<uint8_t> MonoBlock(uint8_t predictor, int16_t sample1, int16_t sample2,
                               const std::vector<uint8_t>& codes) {
    // The header takes 7 bytes: one for the predictor and two each for delta, sample 1 and sample
    // 2. With 505 code bytes the block is 512 bytes and holds 2 + 505 * 2 = 1012 samples.
    std::vector<uint8_t> block = {predictor};
    PutLe16(block, 16);
    PutLe16(block, static_cast<uint16_t>(sample1));
    PutLe16(block, static_cast<uint16_t>(sample2));
    block.insert(block.end(), codes.begin(), codes.end());
    return block;
}

// The fact chunk sits between format and data, so tests built on this also cover a reader stepping
// over it.
std::vector<uint8_t> AdpcmWave(uint16_t channels, uint32_t rate, uint16_t samplesPerBlock,
                               uint16_t blockAlign, std::vector<uint8_t> data) {
    return test::Riff({{"fmt ", test::AdpcmFormatBody(channels, rate, samplesPerBlock, blockAlign)},
                       {"fact", {0, 0, 0, 0}},
                       {"data", std::move(data)}});
}

TEST(PcmWaveReaderTest, ReadsEightAndSixteenBitDataWithOrWithoutFact) {
    // Eight bytes make whole frames in each case below: eight of 1 byte, two of 4 bytes or four of
    // 2 bytes.
    const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        uint16_t channels;
        uint16_t bits;
        bool fact;
        bool extra;
    };
    for (Case c : {Case{1, 8, false, false}, Case{2, 16, true, false}, Case{1, 16, true, true}}) {
        std::vector<Chunk> chunks = {
            {"fmt ", test::PcmFormatBody(c.channels, 22050, c.bits, c.extra)}};
        if (c.fact) chunks.push_back({"fact", {8, 0, 0, 0}});
        chunks.push_back({"data", samples});
        FileStream stream;
        test::OpenBytes(stream, test::Riff(chunks));
        PcmWaveReader reader;
        ASSERT_TRUE(reader.Open(stream)) << c.bits << " bits";
        EXPECT_EQ(reader.Format().bitsPerSample, c.bits);
        EXPECT_EQ(reader.Format().channels, c.channels);
        ASSERT_EQ(reader.GetDataSize(), 8u);
        std::vector<uint8_t> all(8);
        EXPECT_EQ(reader.ReadAll(all.data()), 8u);
        EXPECT_EQ(all, samples);
        // Seeking and reading piecewise stops at the end of the data chunk.
        ASSERT_TRUE(reader.Seek(6));
        uint8_t tail[4] = {};
        // Four bytes are asked for but only two remain after offset 6, so the count is short and
        // holds the last two samples bytes, 7 and 8. For 16-bit stereo, offset 6 lies inside a
        // 4-byte frame and is still accepted.
        EXPECT_EQ(reader.Read(tail, 4), 2u);
        EXPECT_EQ(tail[0], 7);
        EXPECT_EQ(tail[1], 8);
    }
}

// Unlike a fact chunk, a LIST chunk before the data makes the file unreadable, both for the PCM
// reader directly and through OpenWaveReader.
TEST(PcmWaveReaderTest, AChunkBetweenFormatAndDataIsRefused) {
    FileStream stream;
    test::OpenBytes(stream, test::Riff({{"fmt ", test::PcmFormatBody(1, 22050, 16)},
                                        {"LIST", {0, 0, 0, 0}},
                                        {"data", {0, 0}}}));
    PcmWaveReader pcm;
    EXPECT_FALSE(pcm.Open(stream));
    EXPECT_EQ(OpenWaveReader(stream), nullptr);
}

TEST(AdpcmWaveReaderTest, SizesFollowTheChunkRatio) {
    // 22.05 kHz mono: 3000 data bytes report trunc(3000 * 4048 / 1024) PCM bytes.
    FileStream stream;
    // 3000 bytes are five whole blocks of 512 and 440 bytes over, so the size cannot come from
    // counting whole blocks. The ratio gives 11859.375, cut to 11859.
    test::OpenBytes(stream, AdpcmWave(1, 22050, 1012, 512, std::vector<uint8_t>(3000)));
    AdpcmWaveReader reader;
    ASSERT_TRUE(reader.Open(stream));
    EXPECT_EQ(reader.GetDataSize(), 11859u);
    EXPECT_EQ(reader.ChunkBytes(), 1024u);
    // A chunk here is two blocks: 2 * 512 bytes in, and 2 * 1012 samples of 2 bytes out.
    EXPECT_EQ(reader.ChunkPcmBytes(), 4048u);
    EXPECT_EQ(reader.Format().bitsPerSample, 16);
    // The format describes the decoded PCM, not the file's ADPCM: 22050 samples of 2 bytes are
    // 44100 bytes a second.
    EXPECT_EQ(reader.Format().avgBytesPerSec, 44100u);
    // Seven pairs of two 16-bit values take 28 bytes.
    EXPECT_EQ(reader.Coefficients().size(), 28u);
}

TEST(MsAdpcmTest, BlockDecodingAndItsEnds) {
    // A whole 512-byte mono block of 1012 samples gives 2024 bytes, header
    // samples first (sample 2, then sample 1).
    std::vector<uint8_t> codes(505, 0x00);
    std::vector<uint8_t> block = MonoBlock(0, 100, 50, codes);
    ASSERT_EQ(block.size(), 512u);
    std::vector<uint8_t> out(8192);
    // The output has far more room than needed, so the count is set by the block: 1012 samples of
    // 2 bytes.
    EXPECT_EQ(DecodeMsAdpcm(block, 1, 1012, out), 2024u);
    EXPECT_EQ(out[0] | (out[1] << 8), 50);
    EXPECT_EQ(out[2] | (out[3] << 8), 100);
    // Predictor (256, 0) with code 0 repeats sample 1.
    EXPECT_EQ(out[2022] | (out[2023] << 8), 100);

    // A second block whose predictor index is 7 ends decoding; the first stays.
    std::vector<uint8_t> two = block;
    std::vector<uint8_t> bad = MonoBlock(7, 0, 0, codes);
    two.insert(two.end(), bad.begin(), bad.end());
    // Seven coefficient pairs allow predictor indices 0 to 6, so 7 is the first invalid one. The
    // count stays that of the first block alone.
    EXPECT_EQ(DecodeMsAdpcm(two, 1, 1012, out), 2024u);

    // Codes: +1 with delta 16 adds 16; the delta adapts to (230 * 16) >> 8 = 14,
    // held at its floor of 16.
    std::vector<uint8_t> rising = MonoBlock(0, 0, 0, {0x11});
    // The block holds two header samples and the two codes of byte 0x11, so 4 samples or 8 bytes.
    // The first code gives 0 + 16 = 16 and the second 16 + 16 = 32; without the floor on the delta
    // the last would be 30.
    EXPECT_EQ(DecodeMsAdpcm(rising, 1, 4, out), 8u);
    EXPECT_EQ(static_cast<int16_t>(out[4] | (out[5] << 8)), 16);
    EXPECT_EQ(static_cast<int16_t>(out[6] | (out[7] << 8)), 32);

    // Output that runs out stops at whole sample frames; a header that does
    // not fit produces nothing.
    EXPECT_EQ(DecodeMsAdpcm(block, 1, 1012, std::span(out).first(7)), 6u);
    // Six bytes are one short of the 7-byte mono header.
    EXPECT_EQ(DecodeMsAdpcm(std::span(block).first(6), 1, 1012, out), 0u);
}

// Runs of whole blocks are decoded several channels at once; the result is
// the per-sample decoder's, byte for byte, for random headers (any step,
// samples at the limits) and codes, with a bad header, a cut block or a short
// output anywhere in a run.
TEST(MsAdpcmTest, GroupedDecodingMatchesTheReference) {
    struct Geometry {
        int channels, samplesPerBlock;
    };
    // The small sizes reach the edges of a block: with 2 samples there is only a header and no
    // codes, and mono with 3 has a single code, half a byte. Mono with 1013 also has an odd number
    // of codes, 1011.
    const Geometry geometries[] = {{2, 1012}, {1, 1012}, {1, 1013}, {2, 3}, {1, 3}, {1, 4}, {2, 2}};
    // The fixed seed makes each run draw the same data, so a failing trial named by the trace can
    // be repeated. All geometries share one sequence, so an added draw or geometry changes the
    // trials after it.
    std::mt19937 rng(26);
    const int16_t extremes[] = {-32768, 32767, -1, 0, 16, 15, -16};
    for (const Geometry& g : geometries) {
        const size_t blockBytes = MsAdpcmBlockBytes(g.channels, g.samplesPerBlock);
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << g.channels << " channels, " << g.samplesPerBlock
                                            << " samples per block, trial " << trial);
            // Zero blocks is a wanted case: the input is then empty, and the steps below must not
            // take a remainder by zero.
            const size_t blocks = rng() % 20;
            std::vector<uint8_t> in(blocks * blockBytes);
            for (auto& byte : in)
                byte = static_cast<uint8_t>(rng());
            for (size_t b = 0; b < blocks; ++b) {
                uint8_t* header = in.data() + b * blockBytes;
                // The header is one predictor byte per channel, then delta, sample 1 and sample 2
                // as two bytes per channel, 7 bytes a channel in all. Predictors are forced into 0
                // to 6, as a random byte would nearly always end decoding at the first block.
                for (int k = 0; k < 7 * g.channels; ++k) {
                    if (k < g.channels) {
                        header[k] = static_cast<uint8_t>(rng() % 7);
                    } else if (rng() % 4 == 0) {
                        const auto value = static_cast<uint16_t>(extremes[rng() % 7]);
                        // Rounds k down to the first byte of its 16-bit field, counted from the
                        // end of the predictors. In stereo, k = 5 gives 2 + (3 & ~1) = 4, so bytes
                        // 4 and 5 are replaced together.
                        const int field = g.channels + ((k - g.channels) & ~1);
                        header[field] = static_cast<uint8_t>(value);
                        header[field + 1] = static_cast<uint8_t>(value >> 8);
                    }
                }
            }
            // The remainder of trial by 4 picks the damage: 0 leaves the input whole, 1 plants
            // predictor 7 in one block, 2 cuts the input and 3 shortens the output. The check on
            // blocks avoids a remainder by zero.
            if (blocks > 0 && trial % 4 == 1)
                in[(rng() % blocks) * blockBytes + rng() % g.channels] = 7;
            // The + 1 allows an uncut input as a result and keeps the divisor above zero when the
            // input is empty.
            if (trial % 4 == 2) in.resize(rng() % (in.size() + 1));
            // The 8 spare bytes lie beyond a full decode, so a write past the end by only one
            // decoder shows up in the comparison. They also keep room above zero for the remainder
            // below.
            size_t room = blocks * g.samplesPerBlock * 2 * g.channels + 8;
            if (trial % 4 == 3) room = rng() % room;
            // Both buffers start with the same filler, so comparing them whole also covers bytes
            // beyond the returned count.
            std::vector<uint8_t> fast(room, 0xA5), reference(room, 0xA5);
            EXPECT_EQ(DecodeMsAdpcm(in, g.channels, g.samplesPerBlock, fast),
                      DecodeMsAdpcmReference(in, g.channels, g.samplesPerBlock, reference));
            EXPECT_EQ(fast, reference);
        }
    }
}

// Chunked reads with seeks give the bytes of one whole read, for standard
// blocks and for larger ones (1024-byte mono blocks at 22.05 kHz, as common
// encoders write them), whose chunks are two of the file's own blocks.
TEST(AdpcmWaveReaderTest, ChunkedReadsAndSeeksMatchReadingEverything) {
    // The chunk figures are two blocks each. For the first entry, 2 * 1024 = 2048 bytes hold 2 *
    // 1012 frames of 4 bytes, which is 8096 bytes of PCM.
    struct Geometry {
        uint16_t channels, samplesPerBlock, blockBytes;
        uint32_t chunkBytes, chunkPcmBytes;
    } geometries[] = {{2, 1012, 1024, 2048, 8096}, {1, 2036, 1024, 2048, 8144},
                      {2, 4084, 4096, 8192, 32672}};
    for (const Geometry& g : geometries) {
        std::vector<uint8_t> data;
        // A fixed start value gives the same code bytes on each run. The headers are built from b
        // and c, so each predictor stays within 0 to 6 and no block ends decoding early.
        uint32_t x = 12345;
        for (int b = 0; b < 9; ++b) {
            std::vector<uint8_t> block;
            for (int c = 0; c < g.channels; ++c)
                block.push_back(static_cast<uint8_t>((b + 3 * c) % 7));
            for (int c = 0; c < g.channels; ++c)
                PutLe16(block, 40 + 20 * c);
            for (int i = 0; i < 2 * g.channels; ++i)
                PutLe16(block, static_cast<uint16_t>(i * 1000 - 1500));
            while (block.size() < g.blockBytes) {
                // Unsigned arithmetic wraps, as this generator needs. The byte is taken from bits
                // 16 to 23 because the low bits of such a generator repeat after short periods.
                x = x * 1103515245 + 12345;
                block.push_back(static_cast<uint8_t>(x >> 16));
            }
            data.insert(data.end(), block.begin(), block.end());
        }
        // This leaves 724 of the last 1024 bytes, or 3796 of 4096: more than a header, less than a
        // block.
        data.resize(data.size() - 300); // a short last block
        FileStream stream;
        test::OpenBytes(stream, AdpcmWave(g.channels, 22050, g.samplesPerBlock, g.blockBytes, data));
        AdpcmWaveReader reader;
        ASSERT_TRUE(reader.Open(stream)) << g.blockBytes;
        EXPECT_EQ(reader.ChunkBytes(), g.chunkBytes);
        EXPECT_EQ(reader.ChunkPcmBytes(), g.chunkPcmBytes);
        // GetDataSize is a figure from the ratio and ReadAll returns what was decoded. The buffer
        // is sized by the first and then cut to the second, so no undecoded bytes enter the
        // comparison.
        std::vector<uint8_t> all(reader.GetDataSize());
        const uint32_t total = reader.ReadAll(all.data());
        // Eight whole blocks and the short one's header at least.
        ASSERT_GT(total, 8u * g.samplesPerBlock * 2u * g.channels) << g.blockBytes;
        all.resize(total);

        // The starts cover the beginning, an odd offset, an exact chunk boundary and a place
        // inside a chunk. A piece of 7 bytes splits 16-bit samples between reads, and 30000 spans
        // several chunks for the two smaller block sizes.
        for (uint32_t start : {0u, 3u, g.chunkPcmBytes, 10000u}) {
            for (uint32_t piece : {7u, g.chunkPcmBytes, 30000u}) {
                ASSERT_TRUE(reader.Seek(start));
                const uint32_t from = start + (start & 1); // odd offsets round up
                std::vector<uint8_t> got;
                std::vector<uint8_t> buffer(piece);
                for (;;) {
                    const uint32_t n = reader.Read(buffer.data(), piece);
                    got.insert(got.end(), buffer.begin(), buffer.begin() + n);
                    // Only a short read marks the end. If the last piece is filled exactly, one
                    // more read has to return less than a full piece to leave the loop.
                    if (n < piece) break;
                }
                // std::equal below takes total - from bytes from got without checking its length,
                // so this must be an ASSERT that stops the test. Bytes beyond that count are
                // permitted and not compared.
                ASSERT_GE(got.size(), total - from) << start << " " << piece;
                EXPECT_TRUE(std::equal(all.begin() + from, all.end(), got.begin()))
                    << g.blockBytes << "-byte blocks from " << start << " in pieces of " << piece;
            }
        }
    }
}

// A data chunk that claims more bytes than the file holds plays what is there.
TEST(WaveReaderTest, DataRunningPastTheEndPlaysWhatIsThere) {
    FileStream pcmStream;
    // The data chunk declares 1000 bytes but has 4, and the reported size follows the 4.
    test::OpenBytes(pcmStream, test::Riff({{"fmt ", test::PcmFormatBody(1, 22050, 16)},
                                           {"data", {1, 2, 3, 4}, 1000}}));
    auto pcm = OpenWaveReader(pcmStream);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->GetDataSize(), 4u);
    std::vector<uint8_t> bytes(4);
    EXPECT_EQ(pcm->ReadAll(bytes.data()), 4u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4}));

    FileStream adpcmStream;
    std::vector<uint8_t> block = MonoBlock(0, 100, 50, std::vector<uint8_t>(505, 0x00));
    // The chunk declares eight blocks, 4096 bytes, and holds one. It also has no fact chunk, so
    // ADPCM files open without it.
    test::OpenBytes(adpcmStream,
                    test::Riff({{"fmt ", test::AdpcmFormatBody(1, 22050, 1012, 512)},
                                {"data", block, 4096}}));
    auto adpcm = OpenWaveReader(adpcmStream);
    ASSERT_NE(adpcm, nullptr);
    std::vector<uint8_t> pcmOut(adpcm->GetDataSize());
    // One block gives 1012 samples of 2 bytes, the same count as decoding it directly.
    EXPECT_EQ(adpcm->ReadAll(pcmOut.data()), 2024u);
}

TEST(WaveReaderTest, MalformedFilesAreRefused) {
    auto pcmFormat = test::PcmFormatBody(1, 22050, 16);
    // Takes the body by value, so each case patches its own copy and the shared valid formats stay
    // intact. The bytes written from `at` must lie inside the body, as no check is made.
    auto withField = [](std::vector<uint8_t> body, size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            body[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return body;
    };
    // Supplies 512 data bytes, one block of the size the base format states, so the patched format
    // is what sets these cases apart.
    auto adpcm = [](std::vector<uint8_t> fmt) {
        return test::Riff({{"fmt ", std::move(fmt)}, {"data", std::vector<uint8_t>(512)}});
    };
    // The same format opens in the test above, so a refusal below comes from the patched fields.
    const auto adpcmFormat = test::AdpcmFormatBody(1, 22050, 1012, 512);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Most cases change one field of a valid file. The block-align case needs two: stereo with
    // 65535 samples needs 14 header bytes and 65533 code bytes, 65547 in all, which is more than a
    // 16-bit field can state.
    const std::vector<Case> cases = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"cut inside the header", {'R', 'I', 'F', 'F', 0, 0}},
        {"PCM with three channels", test::PcmWave(3, 22050, 16, {0, 0, 0, 0, 0, 0})},
        {"PCM at rate 0", test::Riff({{"fmt ", withField(pcmFormat, 4, 0, 4)}, {"data", {0, 0}}})},
        {"PCM with a wrong block size",
         test::Riff({{"fmt ", withField(pcmFormat, 12, 3, 2)}, {"data", {0, 0}}})},
        {"PCM of 12 bits",
         test::Riff({{"fmt ", withField(pcmFormat, 14, 12, 2)}, {"data", {0, 0}}})},
        {"format chunk of 20 bytes", test::Riff({{"fmt ",
                                                  [&] {
                                                      auto b = pcmFormat;
                                                      // Format bodies of 16 and 18 bytes are accepted
                                                      // elsewhere in these tests; 20 is neither, and the
                                                      // added bytes are zero.
                                                      b.resize(20);
                                                      return b;
                                                  }()},
                                                 {"data", {0, 0}}})},
        {"fact past the end", test::Riff({{"fmt ", pcmFormat}, {"fact", {}, 0x7FFFFFF0}})},
        {"ADPCM with zero samples per block", adpcm(withField(adpcmFormat, 18, 0, 2))},
        {"ADPCM with blocks no block-align field can state",
         adpcm(withField(withField(adpcmFormat, 2, 2, 2), 18, 65535, 2))},
        {"ADPCM with no channels", adpcm(withField(adpcmFormat, 2, 0, 2))},
        {"no format chunk", test::Riff({{"data", {0, 0}}})},
        {"ADPCM with three channels", adpcm(withField(adpcmFormat, 2, 3, 2))},
        {"ADPCM at 11025 Hz", adpcm(withField(adpcmFormat, 4, 11025, 4))},
        {"ADPCM with more coefficients than its chunk", adpcm(withField(adpcmFormat, 20, 100, 2))},
    };
    // Each file goes through OpenWaveReader, whose null result is the refusal, and the label names
    // the case that opened by mistake.
    for (const Case& c : cases) {
        FileStream stream;
        test::OpenBytes(stream, c.file);
        EXPECT_EQ(OpenWaveReader(stream), nullptr) << c.what;
    }
}

} // namespace
} // namespace torivela
