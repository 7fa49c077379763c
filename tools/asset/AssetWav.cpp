// `tvtool asset wav`: a sound through the game's wave readers, saved as 16-bit
// PCM WAVE.
#include "tools/asset/AssetCommands.h"

#include "resource/FileStream.h"
#include "sound/WaveOpen.h"

#include <fstream>
#include <vector>

namespace torivela::tools {

namespace {

// Rewrites a sound as a plain 16-bit PCM WAVE. AssetWav opens the input, has OpenWaveReader choose
// a reader and drains that into a byte vector. ToSixteenBits then widens 8-bit samples, WaveFile
// puts a 44-byte header in front, and the result is written in one go. The header fields go
// through the two Put helpers, which append the low byte first, so the file is little-endian
// whatever the host.
void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// 8-bit samples widened the way the mixer plays them.
std::vector<uint8_t> ToSixteenBits(const WaveFormat& format, std::vector<uint8_t> pcm) {
    if (format.bitsPerSample == 16) return pcm;
    std::vector<uint8_t> wide;
    wide.reserve(2 * pcm.size());
    // 8-bit samples are unsigned and centred on 128: 128 becomes 0, 0 becomes -32768 (stored as
    // 0x8000) and 255 becomes 32512 (0x7F00).
    for (uint8_t sample : pcm)
        PutLe16(wide, static_cast<uint32_t>((sample - 128) * 256) & 0xFFFF);
    return wide;
}

std::vector<uint8_t> WaveFile(const WaveFormat& format, const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    PutLe32(out, static_cast<uint32_t>(36 + pcm.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe32(out, 16);
    PutLe16(out, WaveFormatPcm);
    PutLe16(out, format.channels);
    PutLe32(out, format.samplesPerSec);
    // Two bytes per sample, not the input's width, since the samples are already widened: 22050 Hz
    // stereo gives 88200 bytes per second.
    PutLe32(out, format.samplesPerSec * 2 * format.channels);
    PutLe16(out, 2 * format.channels);
    PutLe16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe32(out, static_cast<uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

} // namespace

int AssetWav(const Args& args) {
    if (args.size() != 2)
        return Fail("asset wav", "expected IN.wav OUT.wav (see tvtool asset wav --help)");
    FileStream stream;
    if (!stream.Open(args[0], false)) return Fail("asset wav", args[0] + ": cannot open");
    std::unique_ptr<WaveReader> reader = OpenWaveReader(stream);
    if (!reader)
        return Fail("asset wav", args[0] +
                                     ": not a PCM or MS ADPCM wave the game plays (1 or 2 "
                                     "channels; ADPCM at 22050 or 44100 Hz; \"fmt \", optional "
                                     "\"fact\", then \"data\")");
    std::vector<uint8_t> pcm(reader->GetDataSize());
    // Trimmed to the count ReadAll returns, so that the sizes in the header match the samples
    // really read.
    pcm.resize(reader->ReadAll(pcm.data()));
    const std::vector<uint8_t> file =
        WaveFile(reader->Format(), ToSixteenBits(reader->Format(), pcm));
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Closing flushes the stream, so a failure in the last buffered write still shows in the check
    // below.
    out.close();
    if (!out) return Fail("asset wav", args[1] + ": cannot write");
    return 0;
}

} // namespace torivela::tools
