// The WAVE writers: PCM headers the game reads back sample for sample, and the
// MS ADPCM encoder checked against sox's decoder and the game's reader.
#include "content/audio/WaveWriter.h"
#include "GameWave.h"
#include "TestSupport.h"
#include "content/audio/MsAdpcmEncoder.h"
#include "content/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace torivela::content {
namespace {

// Two seconds that are hard on a 4-bit coder: a rising sweep, a square with
// sharp edges, noise bursts, near silence and full-scale peaks.
std::vector<int16_t> TestSignal(uint32_t rate, int channels) {
    // At 22050 Hz this gives 44223 frames: 43 blocks of 1012 and 707 left over, so the last block
    // needs padding.
    const auto frames = static_cast<size_t>(2 * rate + 123); // not a whole number of blocks
    Oscillator sweep(Waveform::Sine, rate);
    Oscillator square(Waveform::Square, rate);
    NoiseSource noise(42);
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The frequency grows exponentially: 100 Hz at the start, about 775 Hz after one second,
        // and near 6000 Hz at the end.
        const float a = 0.8f * sweep.Next(100.0 * std::pow(60.0, t / 2.0));
        // The time windows act as factors of 0 or 1, so both generators advance on every frame,
        // even while muted.
        const float b = 0.6f * square.Next(330.0) * static_cast<float>(t > 0.5 && t < 1.2) +
                        0.9f * noise.Next() * static_cast<float>(t > 1.5 && t < 1.6);
        const float level = t > 1.8 ? 0.01f : 1.0f;
        out.push_back(static_cast<int16_t>(std::lround(32767 * std::clamp(level * a, -1.f, 1.f))));
        // Stereo samples are interleaved, first channel first. A sweep peak of 0.24 plus a noise
        // peak of 0.9 makes 1.14, which the clamp must limit before the narrowing cast.
        if (channels == 2)
            out.push_back(static_cast<int16_t>(
                std::lround(32767 * std::clamp(level * (a * 0.3f + b), -1.f, 1.f))));
    }
    return out;
}

// Assembles the value from bytes, low byte first, so the result doesn't depend on the host's byte
// order. The caller must ensure that at + 1 is inside the vector.
uint16_t Le16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Le32At(const std::vector<uint8_t>& b, size_t at) {
    // The upper half is widened before the shift, because a value of 0x8000 or more shifted by 16
    // would not fit a signed int.
    return Le16At(b, at) | (static_cast<uint32_t>(Le16At(b, at + 2)) << 16);
}

TEST(WaveWriter, PcmHeaderAndSamplesReadBackByTheGame) {
    for (int channels : {1, 2}) {
        for (uint32_t rate : {22050u, 44100u}) {
            // Eight values serve as eight mono frames or four stereo frames, and include both
            // 16-bit extremes.
            const std::vector<int16_t> samples = {0, -32768, 32767, 1234, -5, 7, 8, -9};
            const auto bytes = WriteWave(samples, channels, rate);
            // 44 header bytes plus 16 sample bytes make 60. This is fatal on mismatch because the
            // checks below read fixed offsets.
            ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
            // The RIFF size leaves out its own tag and size field, so a 60-byte file stores 52.
            EXPECT_EQ(Le32At(bytes, 4), bytes.size() - 8);
            EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
            EXPECT_EQ(Le32At(bytes, 16), 16u);
            EXPECT_EQ(Le32At(bytes, 28), rate * 2 * channels) << "bytes per second";
            EXPECT_EQ(Le16At(bytes, 32), 2 * channels) << "block align";
            EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");

            const test::GameWave wave = test::DecodeWithGame(bytes);
            ASSERT_TRUE(wave.opened);
            EXPECT_EQ(wave.format.formatTag, WaveFormatPcm);
            EXPECT_EQ(wave.format.channels, channels);
            EXPECT_EQ(wave.format.samplesPerSec, rate);
            EXPECT_EQ(wave.format.bitsPerSample, 16);
            EXPECT_EQ(wave.samples, samples);
        }
    }
}

TEST(WaveWriter, FloatSamplesRoundAndClamp) {
    const Signal in = {0.0f, 1.0f, -1.0f, 2.5f, -3.0f, 0.5f};
    // Scaling is by 32767 and the limits apply afterwards: -1.0 gives -32767, but -3.0 reaches
    // -32768. 0.5 scales to 16383.5 and rounds away from zero to 16384.
    const std::vector<int16_t> expected = {0, 32767, -32767, 32767, -32768, 16384};
    EXPECT_EQ(ToPcm16(in), expected);
}

// One encoder configuration and the block layout expected for it. blockAlign is in bytes for all
// channels together, while samplesPerBlock counts per channel.
struct AdpcmCase {
    uint32_t rate;
    int channels;
    uint16_t blockAlign;
    uint16_t samplesPerBlock;
};

class AdpcmEncoderTest : public ::testing::TestWithParam<AdpcmCase> {};

TEST_P(AdpcmEncoderTest, SoxAndTheGameDecodeItCloseToTheSource) {
    const AdpcmCase c = GetParam();
    const std::vector<int16_t> source = TestSignal(c.rate, c.channels);
    const size_t frames = source.size() / c.channels;
    const auto bytes = WriteAdpcmWave(source, c.channels, c.rate);

    // The header: format 2, the standard block size, samples per block,
    // seven coefficient pairs, and the frame count in "fact".
    EXPECT_EQ(Le16At(bytes, 20), 2);
    EXPECT_EQ(Le16At(bytes, 32), c.blockAlign);
    // Two bytes for samples per block, two for the pair count, and seven pairs of four bytes: 2 +
    // 2 + 28 = 32. The format body is therefore 50 bytes and "fact" starts at 20 + 50 = 70.
    EXPECT_EQ(Le16At(bytes, 36), 32) << "extra size";
    EXPECT_EQ(Le16At(bytes, 38), c.samplesPerBlock);
    EXPECT_EQ(Le16At(bytes, 40), 7);
    EXPECT_EQ(std::string(bytes.begin() + 70, bytes.begin() + 74), "fact");
    // This is the real length without padding: 44223 frames at 22050 Hz, though the 44 blocks hold
    // 44528.
    EXPECT_EQ(Le32At(bytes, 78), frames);
    EXPECT_EQ(std::string(bytes.begin() + 82, bytes.begin() + 86), "data");
    EXPECT_EQ(Le32At(bytes, 86) % c.blockAlign, 0u) << "whole blocks";

    test::ScratchDir dir;
    const auto encoded = dir / "encoded.wav";
    const auto decoded = dir / "decoded.raw";
    test::WriteFile(encoded, bytes);
    // Asks for headerless signed 16-bit little-endian samples, the layout the memcpy below relies
    // on. Error text is merged into the captured output so that the assertion can show it.
    const auto result =
        test::RunCommand("sox '" + encoded.string() + "' -t raw -e signed-integer -b 16 -L '" +
                         decoded.string() + "' 2>&1");
    ASSERT_EQ(result.status, 0) << "sox is needed (scripts/bootstrap installs it): "
                                << result.output;
    const std::vector<uint8_t> raw = test::ReadFile(decoded);
    // sox decodes whole blocks, the padding of the last one included.
    ASSERT_GE(raw.size(), 2 * source.size());
    std::vector<int16_t> sox(raw.size() / 2);
    std::memcpy(sox.data(), raw.data(), raw.size());

    double signal = 0.0;
    double noise = 0.0;
    // Bounded by the source length, which keeps the padding frames out of the ratio.
    for (size_t i = 0; i < source.size(); ++i) {
        signal += static_cast<double>(source[i]) * source[i];
        // The cast makes the product a double; a difference of 65535 squared would overflow an
        // int.
        noise += static_cast<double>(sox[i] - source[i]) * (sox[i] - source[i]);
    }
    // A ratio of energies in decibels: the 20 dB floor means the signal carries over 100 times the
    // energy of the error.
    const double snr = 10.0 * std::log10(signal / noise);
    EXPECT_GT(snr, 20.0);
    RecordProperty("snr_db", std::to_string(snr));
    std::printf("[ SNR      ] %u Hz, %d channel(s): %.1f dB\n", c.rate, c.channels, snr);

    // The game decodes exactly the same samples.
    const test::GameWave wave = test::DecodeWithGame(bytes);
    ASSERT_TRUE(wave.opened);
    EXPECT_EQ(wave.format.channels, c.channels);
    EXPECT_EQ(wave.format.samplesPerSec, c.rate);
    // Whole vectors are compared, so the padded tail must match sox as well, not just the frames
    // of the source.
    EXPECT_EQ(wave.samples, sox);
}

// Each channel spends 7 header bytes per block, which hold two samples, and then packs two samples
// per byte. For 512 bytes mono that is (512 - 7) * 2 + 2 = 1012.
INSTANTIATE_TEST_SUITE_P(RatesAndChannels, AdpcmEncoderTest,
                         ::testing::Values(AdpcmCase{22050, 1, 512, 1012},
                                           AdpcmCase{22050, 2, 1024, 1012},
                                           AdpcmCase{44100, 1, 1024, 2036},
                                           AdpcmCase{44100, 2, 2048, 2036}),
                         [](const auto& info) {
                             // Test names must be unique and free of punctuation, hence forms such
                             // as 22050HzMono.
                             return std::to_string(info.param.rate) + "Hz" +
                                    (info.param.channels == 1 ? "Mono" : "Stereo");
                         });

} // namespace
} // namespace torivela::content
