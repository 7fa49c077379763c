// MS ADPCM decoding against sox: sox encodes a synthesised signal and decodes
// it again; the game's reader must produce the same samples, whole and in
// streamed pieces.
#include "TestSupport.h"
#include "resource/FileStream.h"
#include "sound/AdpcmWaveReader.h"

#include <gtest/gtest.h>

#include <string>

namespace torivela {
namespace {

struct SoxCase {
    uint32_t rate;
    int channels;
};

class AdpcmSoxTest : public ::testing::TestWithParam<SoxCase> {};

TEST_P(AdpcmSoxTest, DecodesLikeSox) {
    const SoxCase c = GetParam();
    test::ScratchDir dir;
    const auto source = dir / "source.wav";
    const auto encoded = dir / "adpcm.wav";
    const auto reference = dir / "reference.raw";
    // A sweep, a square and noise: loud, quiet, smooth and abrupt stretches.
    const std::string synth = c.channels == 1 ? "synth 3 sine 100-8000 vol 0.7"
                                              : "synth 3 sine 100-8000 square 330 vol 0.7";
    const std::string commands = "sox -n -r " + std::to_string(c.rate) + " -c " +
                                 std::to_string(c.channels) + " -b 16 '" + source.string() + "' " +
                                 synth + " && sox '" + source.string() + "' -e ms-adpcm '" +
                                 encoded.string() + "' && sox '" + encoded.string() +
                                 "' -t raw -e signed-integer -b 16 -L '" + reference.string() + "'";
    const auto result = test::RunCommand("(" + commands + ") 2>&1");
    ASSERT_EQ(result.status, 0) << "sox is needed (scripts/bootstrap installs it): "
                                << result.output;
    const std::vector<uint8_t> expected = test::ReadFile(reference);
    ASSERT_GT(expected.size(), 3u * c.rate * c.channels);

    FileStream stream;
    ASSERT_TRUE(stream.Open(encoded.string(), false));
    AdpcmWaveReader reader;
    ASSERT_TRUE(reader.Open(stream));
    EXPECT_EQ(reader.Format().samplesPerSec, c.rate);
    EXPECT_EQ(reader.Format().channels, c.channels);

    std::vector<uint8_t> all(reader.GetDataSize());
    all.resize(reader.ReadAll(all.data()));
    // sox stops at the sample count of the "fact" chunk; the game decodes the
    // padding of the last block too.
    ASSERT_GE(all.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), all.begin()));

    // Streamed a second at a time from a seek to 0.7 s, as the music does.
    const uint32_t second = reader.Format().avgBytesPerSec;
    const uint32_t start = second * 7 / 10;
    ASSERT_TRUE(reader.Seek(start));
    std::vector<uint8_t> piece(second);
    for (uint32_t at = start; at + second <= expected.size(); at += second) {
        ASSERT_EQ(reader.Read(piece.data(), second), second);
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), expected.begin() + at))
            << "second starting at byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndChannels, AdpcmSoxTest,
                         ::testing::Values(SoxCase{22050, 1}, SoxCase{22050, 2}, SoxCase{44100, 1},
                                           SoxCase{44100, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "Hz" +
                                    (info.param.channels == 1 ? "Mono" : "Stereo");
                         });

} // namespace
} // namespace torivela
