// `tvtool asset wav` through the real binary: 8-bit PCM widened, ADPCM decoded
// like the game's reader, and unreadable input refused.
#include "TestSupport.h"
#include "WaveBytes.h"
#include "resource/FileStream.h"
#include "sound/AdpcmWaveReader.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// The converter's output files are compared byte for byte, header included, with waves built in
// memory. For 8-bit input the expected samples are written out by hand; for ADPCM they come from
// running AdpcmWaveReader in the test on the same bytes, so the tool and the reader must agree.
const std::string Tool = TORIVELA_TVTOOL;

// Single quotes keep spaces in a path from splitting the argument; the path itself must not
// contain one.
std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(AssetWavToolTest, DecodesToSixteenBitPcm) {
    test::ScratchDir dir;
    test::WriteFile(dir / "byte.wav", test::PcmWave(1, 22050, 8, {0x80, 0xFF, 0x00}));
    auto run = test::RunCommand(Tool + " asset wav " + Quote(dir / "byte.wav") + " " +
                                Quote(dir / "out.wav") + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    // Unsigned 8-bit samples are centred on 0x80, so each becomes (byte - 128) * 256: 0xFF gives
    // 32512 and 0x00 gives -32768.
    EXPECT_EQ(test::ReadFile(dir / "out.wav"),
              test::PcmWave(1, 22050, 16, test::Le16Bytes({0, 127 * 256, -128 * 256})));

    // ADPCM: the same samples the reader hands the game.
    std::vector<uint8_t> block = {1, 0x40, 0, 0x10, 0x20, 0x30, 0x00};
    // A mono block has a 7-byte header holding two samples, then two samples per byte: 2 + 505 * 2
    // = 1012, or 2024 bytes of PCM.
    block.resize(512, 0x7E);
    const auto adpcm =
        test::Riff({{"fmt ", test::AdpcmFormatBody(1, 22050, 1012, 512)}, {"data", block}});
    test::WriteFile(dir / "adpcm.wav", adpcm);
    run = test::RunCommand(Tool + " asset wav " + Quote(dir / "adpcm.wav") + " " +
                           Quote(dir / "decoded.wav") + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    FileStream stream;
    test::OpenBytes(stream, adpcm);
    AdpcmWaveReader reader;
    ASSERT_TRUE(reader.Open(stream));
    std::vector<uint8_t> pcm(reader.GetDataSize());
    pcm.resize(reader.ReadAll(pcm.data()));
    ASSERT_EQ(pcm.size(), 2024u);
    EXPECT_EQ(test::ReadFile(dir / "decoded.wav"), test::PcmWave(1, 22050, 16, pcm));
}

TEST(AssetWavToolTest, UnreadableInputFails) {
    test::ScratchDir dir;
    // Three channels make this wave unreadable, while none.wav is never written; both must fail
    // with the same message prefix.
    test::WriteFile(dir / "bad.wav", test::PcmWave(3, 22050, 16, {0, 0, 0, 0, 0, 0}));
    for (const std::string& input : {(dir / "bad.wav").string(), (dir / "none.wav").string()}) {
        auto run =
            test::RunCommand(Tool + " asset wav '" + input + "' " + Quote(dir / "o.wav") + " 2>&1");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find("tvtool: asset wav: "), std::string::npos) << run.output;
    }
    auto help = test::RunCommand(Tool + " asset wav --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("16-bit PCM"), std::string::npos);
}

} // namespace
} // namespace torivela
