// Builders of RIFF WAVE files for the sound tests, well formed or not, and a
// memory stream over bytes.
#pragma once

#include "resource/FileStream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace torivela::test {

// Bits above 15 are dropped, so a product can be passed in uncut. Shifting fixes the byte order on
// any host: 0x1234 is written as 34 12.
inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A false declaredLength changes only the length field. The body is still written whole, so a
// chunk can claim more bytes than it has.
struct Chunk {
    std::string tag;
    std::vector<uint8_t> body;
    uint32_t declaredLength = UINT32_MAX; // UINT32_MAX: the body's length
};

// Tags are copied as given, so each must be four characters long, counting the space in "fmt ".
inline std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.tag.begin(), c.tag.end());
        PutLe32(out, c.declaredLength == UINT32_MAX ? static_cast<uint32_t>(c.body.size())
                                                    : c.declaredLength);
        out.insert(out.end(), c.body.begin(), c.body.end());
    }
    // The RIFF length excludes its own tag and length field. It comes from the real size even if a
    // chunk states a false length: a 16-byte format and 2 data bytes make 46 bytes, stored as 38.
    const auto riffLength = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffLength, 4);
    return out;
}

// A "fmt " body: the 16 bytes of PCM, plus the extra-size field when `withExtra`.
inline std::vector<uint8_t> PcmFormatBody(uint16_t channels, uint32_t rate, uint16_t bits,
                                          bool withExtra = false) {
    // The malformed-file cases patch this body by offset: rate at 4, block size at 12, bits at 14.
    // Reordering the writes would make them patch the wrong fields.
    std::vector<uint8_t> body;
    PutLe16(body, 1);
    PutLe16(body, channels);
    PutLe32(body, rate);
    PutLe32(body, rate * channels * (bits / 8));
    PutLe16(body, channels * (bits / 8));
    PutLe16(body, bits);
    if (withExtra) PutLe16(body, 0);
    return body;
}

// An MS ADPCM "fmt " body with the seven standard coefficient pairs.
inline std::vector<uint8_t> AdpcmFormatBody(uint16_t channels, uint32_t rate,
                                            uint16_t samplesPerBlock, uint16_t blockAlign,
                                            uint16_t coefficientCount = 7) {
    std::vector<uint8_t> body;
    PutLe16(body, 2);
    PutLe16(body, channels);
    PutLe32(body, rate);
    // This divides by samplesPerBlock, so it must not be 0 here; a test that wants 0 patches the
    // finished body at offset 18.
    PutLe32(body, rate * blockAlign / samplesPerBlock);
    PutLe16(body, blockAlign);
    PutLe16(body, 4);
    // The extra size covers the two fields below and the pairs: 2 + 2 + 7 * 4 = 32. It stays 32
    // whatever coefficientCount claims.
    PutLe16(body, 32);
    PutLe16(body, samplesPerBlock);
    PutLe16(body, coefficientCount);
    const int16_t pairs[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                 {240, 0}, {460, -208}, {392, -232}};
    for (int i = 0; i < 7; ++i) {
        PutLe16(body, static_cast<uint16_t>(pairs[i][0]));
        PutLe16(body, static_cast<uint16_t>(pairs[i][1]));
    }
    return body;
}

inline std::vector<uint8_t> PcmWave(uint16_t channels, uint32_t rate, uint16_t bits,
                                    std::vector<uint8_t> data) {
    return Riff({{"fmt ", PcmFormatBody(channels, rate, bits)}, {"data", std::move(data)}});
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Le16Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples)
        PutLe16(out, static_cast<uint16_t>(s));
    return out;
}

inline void OpenBytes(FileStream& stream, const std::vector<uint8_t>& bytes) {
    // The stream gets its own copy of the bytes, so callers may pass a temporary vector.
    Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    stream.OpenMemory(std::move(block), static_cast<uint32_t>(bytes.size()));
}

} // namespace torivela::test
