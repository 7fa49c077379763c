// WAVE file assembly: the chunk layout the game's readers accept (no chunk
// other than "fact" between "fmt " and "data").
#include "content/audio/WaveWriter.h"

#include "content/audio/MsAdpcmEncoder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace torivela::content {

namespace {

// Assembles WAVE files in memory by appending little-endian fields to a byte vector. Float signals
// first pass through ToPcm16, and either writer then takes the interleaved 16-bit result, storing
// it directly or running it through the ADPCM encoder. Both writers put a zero in the RIFF size
// field and call FinishRiff once the last byte is in place, since the total is known only then.
void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// The array type admits string literals of exactly four characters; their terminating zero is not
// written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

int16_t ToSample(float value) {
    // Clamping would let a NaN through, and converting one to an integer is undefined.
    if (std::isnan(value)) return 0;
    // Full scale maps to ±32767, so 1.0 gives 32767 and -1.0 gives -32767. The clamp must precede
    // the cast, because a value such as 1.5 does not fit in 16 bits.
    const float scaled = std::round(value * 32767.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

void CheckChannels(int channels) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("a wave file here has one or two channels");
}

void FinishRiff(std::vector<uint8_t>& out) {
    // The RIFF size leaves out its own tag and size field: a file of 1044 bytes stores 1036.
    const auto length = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
}

} // namespace

std::vector<int16_t> ToPcm16(const Signal& signal) {
    std::vector<int16_t> out(signal.size());
    std::transform(signal.begin(), signal.end(), out.begin(), ToSample);
    return out;
}

std::vector<int16_t> ToPcm16(const Stereo& signal) {
    std::vector<int16_t> out(2 * signal.Frames());
    // The left channel sets the frame count, so the right one must be at least as long.
    for (size_t i = 0; i < signal.Frames(); ++i) {
        out[2 * i] = ToSample(signal.left[i]);
        out[2 * i + 1] = ToSample(signal.right[i]);
    }
    return out;
}

std::vector<uint8_t> WriteWave(std::span<const int16_t> interleaved, int channels, uint32_t rate) {
    CheckChannels(channels);
    // An incomplete last frame is dropped: 5 stereo samples make 2 frames, or 8 bytes.
    const auto dataBytes = static_cast<uint32_t>(2 * (interleaved.size() / channels) * channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLe32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(channels));
    PutLe32(out, rate);
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    PutLe32(out, rate * 2u * static_cast<uint32_t>(channels));
    PutLe16(out, 2u * static_cast<uint32_t>(channels));
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (size_t i = 0; i < dataBytes / 2; ++i)
        PutLe16(out, static_cast<uint16_t>(interleaved[i]));
    FinishRiff(out);
    return out;
}

std::vector<uint8_t> WriteAdpcmWave(std::span<const int16_t> interleaved, int channels,
                                    uint32_t rate) {
    CheckChannels(channels);
    const uint32_t blockAlign = MsAdpcmBlockAlign(rate, channels);
    // The same figure goes to the encoder and into the header, because a decoder splits the data
    // into blocks by what the header says.
    const uint32_t samplesPerBlock = MsAdpcmSamplesPerBlock(blockAlign, channels);
    const std::vector<uint8_t> data = EncodeMsAdpcm(interleaved, channels, samplesPerBlock);
    const auto frames = static_cast<uint32_t>(interleaved.size() / channels);

    std::vector<uint8_t> out;
    // The 90 bytes are 12 for the RIFF header, 58 for "fmt ", 12 for "fact" and 8 for the "data"
    // header.
    out.reserve(90 + data.size());
    PutTag(out, "RIFF");
    PutLe32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // The 50 bytes are the 16 basic ones, 2 for the size of the extension and the 32 of the
    // extension itself: two 16-bit counts and seven pairs of 4 bytes.
    PutLe32(out, 50);
    PutLe16(out, 2);
    PutLe16(out, static_cast<uint32_t>(channels));
    PutLe32(out, rate);
    // The product is formed in 64 bits so that it cannot wrap before the division.
    PutLe32(out, static_cast<uint32_t>(static_cast<uint64_t>(rate) * blockAlign / samplesPerBlock));
    PutLe16(out, blockAlign);
    PutLe16(out, 4);
    PutLe16(out, 32);
    PutLe16(out, samplesPerBlock);
    PutLe16(out, 7);
    // ADPCM blocks name their predictor by its index in this table, so the order is part of the
    // format.
    const int16_t pairs[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                 {240, 0}, {460, -208}, {392, -232}};
    for (const auto& pair : pairs) {
        PutLe16(out, static_cast<uint16_t>(pair[0]));
        PutLe16(out, static_cast<uint16_t>(pair[1]));
    }
    PutTag(out, "fact");
    PutLe32(out, 4);
    PutLe32(out, frames);
    PutTag(out, "data");
    PutLe32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The pad byte is absent from the "data" size but counted in the RIFF size, which is filled in
    // afterwards.
    if (data.size() % 2 != 0) out.push_back(0);
    FinishRiff(out);
    return out;
}

} // namespace torivela::content
