// The MS ADPCM decoder. Each channel keeps its last two samples, its step
// (delta, held in 16 bits) and its predictor's coefficient pair.
#include "sound/MsAdpcm.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace torivela {

namespace {

constexpr int32_t Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                    768, 614, 512, 409, 307, 230, 230, 230};
constexpr int32_t Coefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
constexpr int32_t Coefficient2[7] = {0, -256, 0, 64, 0, -208, -232};

struct Channel {
    int32_t c1;
    int32_t c2;
    int32_t delta;
    int32_t sample1;
    int32_t sample2;

    int16_t Next(uint32_t code) {
        const int32_t signedCode =
            static_cast<int32_t>(code) - static_cast<int32_t>((code & 8) << 1);
        int32_t sample = ((sample1 * c1 + sample2 * c2) >> 8) + signedCode * delta;
        sample = std::clamp(sample, -32768, 32767);
        sample2 = sample1;
        sample1 = sample;
        const int16_t next = static_cast<int16_t>((Adaptation[code] * delta) >> 8);
        delta = next < 16 ? 16 : next;
        return static_cast<int16_t>(sample);
    }
};

inline int16_t LoadS16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

inline void StoreS16(uint8_t* p, int16_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, 2);
    } else {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    }
}

} // namespace

size_t MsAdpcmBlockBytes(int channels, int samplesPerBlock) {
    const size_t codes = samplesPerBlock > 2 ? static_cast<size_t>(samplesPerBlock - 2) : 0;
    return 7u * channels + (channels == 2 ? codes : (codes + 1) / 2);
}

size_t DecodeMsAdpcm(std::span<const uint8_t> in, int channels, int samplesPerBlock,
                     std::span<uint8_t> out) {
    if (channels != 1 && channels != 2) return 0;
    const size_t headerBytes = 7u * channels;
    const size_t frameBytes = 2u * channels;
    const size_t blockBytes = MsAdpcmBlockBytes(channels, samplesPerBlock);
    const size_t codeFrames = samplesPerBlock > 2 ? static_cast<size_t>(samplesPerBlock - 2) : 0;
    size_t inPos = 0;
    size_t outPos = 0;
    Channel state[2];
    while (in.size() - inPos >= headerBytes) {
        const uint8_t* header = in.data() + inPos;
        for (int c = 0; c < channels; ++c) {
            if (header[c] >= 7) return outPos;
            state[c].c1 = Coefficient1[header[c]];
            state[c].c2 = Coefficient2[header[c]];
            state[c].delta = LoadS16(header + channels + 2 * c);
            state[c].sample1 = LoadS16(header + 3 * channels + 2 * c);
            state[c].sample2 = LoadS16(header + 5 * channels + 2 * c);
        }
        if (out.size() - outPos < 2 * frameBytes) return outPos;
        uint8_t* dst = out.data() + outPos;
        for (int c = 0; c < channels; ++c)
            StoreS16(dst + 2 * c, static_cast<int16_t>(state[c].sample2));
        for (int c = 0; c < channels; ++c)
            StoreS16(dst + frameBytes + 2 * c, static_cast<int16_t>(state[c].sample1));
        outPos += 2 * frameBytes;

        // Codes of this block that are present and fit in the output.
        const uint8_t* codes = header + headerBytes;
        const size_t codeBytes = std::min(blockBytes, in.size() - inPos) - headerBytes;
        const size_t roomFrames = (out.size() - outPos) / frameBytes;
        dst = out.data() + outPos;
        size_t frames;
        if (channels == 2) {
            frames = std::min({codeFrames, codeBytes, roomFrames});
            Channel left = state[0];
            Channel right = state[1];
            for (size_t i = 0; i < frames; ++i) {
                const uint32_t byte = codes[i];
                StoreS16(dst + 4 * i, left.Next(byte >> 4));
                StoreS16(dst + 4 * i + 2, right.Next(byte & 15));
            }
        } else {
            frames = std::min({codeFrames, 2 * codeBytes, roomFrames});
            Channel mono = state[0];
            const size_t pairs = frames / 2;
            for (size_t i = 0; i < pairs; ++i) {
                const uint32_t byte = codes[i];
                StoreS16(dst + 4 * i, mono.Next(byte >> 4));
                StoreS16(dst + 4 * i + 2, mono.Next(byte & 15));
            }
            if (frames & 1) StoreS16(dst + 4 * pairs, mono.Next(codes[pairs] >> 4));
        }
        outPos += frames * frameBytes;
        // Input that ran out, or output that filled, inside the block ends decoding.
        if (frames < codeFrames) return outPos;
        inPos += std::min(blockBytes, in.size() - inPos);
    }
    return outPos;
}

} // namespace torivela
