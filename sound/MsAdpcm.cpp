// The MS ADPCM decoder. Each channel keeps its last two samples, its step
// (delta, held in 16 bits) and its predictor's coefficient pair.
#include "sound/MsAdpcm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

size_t DecodeMsAdpcmReference(std::span<const uint8_t> in, int channels, int samplesPerBlock,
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

#if defined(__SSE2__)

namespace {

// A code's two factors in one 32-bit lane: its signed value in the low 16
// bits, its adaptation in the high 16, so that one multiply-add with a lane
// holding (delta, 0) gives code * delta and one with (0, delta) the new step.
constexpr uint32_t CodeFactors(uint32_t code) {
    const int32_t signedCode = static_cast<int32_t>(code) - static_cast<int32_t>((code & 8) << 1);
    return (static_cast<uint32_t>(signedCode) & 0xFFFFu) | static_cast<uint32_t>(Adaptation[code])
                                                               << 16;
}

// The factors of a code byte's two codes: the high nibble's in the low 32 bits.
constexpr std::array<uint64_t, 256> ByteFactors = [] {
    std::array<uint64_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = CodeFactors(b >> 4) | uint64_t{CodeFactors(b & 15)} << 32;
    return table;
}();

inline uint32_t Word(int32_t value) {
    return static_cast<uint32_t>(value) & 0xFFFFu;
}

// Four channels decoded in step, one per 32-bit lane. Blocks are independent,
// so the lanes hold channels of different blocks and the serial recurrence of
// each runs side by side with the others.
class Lanes {
public:
    // Lane j takes channel `channel[j]` of the block header at `header[j]`.
    Lanes(const uint8_t* const* header, const int* channel, int channels) {
        alignas(16) uint32_t hist[4], coef[4], step[4], last[4];
        for (int j = 0; j < 4; ++j) {
            const uint8_t* h = header[j];
            const int c = channel[j];
            const int predictor = h[c];
            coef[j] = Word(Coefficient1[predictor]) | Word(Coefficient2[predictor]) << 16;
            step[j] = Word(LoadS16(h + channels + 2 * c));
            const int32_t s1 = LoadS16(h + 3 * channels + 2 * c);
            const int32_t s2 = LoadS16(h + 5 * channels + 2 * c);
            hist[j] = Word(s1) | Word(s2) << 16;
            last[j] = Word(s1);
        }
        history = _mm_load_si128(reinterpret_cast<const __m128i*>(hist));
        coefficients = _mm_load_si128(reinterpret_cast<const __m128i*>(coef));
        delta = _mm_load_si128(reinterpret_cast<const __m128i*>(step));
        const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i*>(last));
        previous = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(l, 16), 16), l);
    }

    // One sample per lane from its code's factors; the samples are the
    // result's 16-bit words 0-3.
    __m128i Step(__m128i factors) {
        const __m128i predicted = _mm_srai_epi32(_mm_madd_epi16(history, coefficients), 8);
        const __m128i sum = _mm_add_epi32(predicted, _mm_madd_epi16(factors, delta));
        // Saturating to 16 bits is the clamp.
        const __m128i sample = _mm_packs_epi32(sum, sum);
        history = _mm_unpacklo_epi16(sample, previous);
        previous = sample;
        // The new step: (adaptation * delta) >> 8 held in 16 bits, at least 16.
        const __m128i adapted =
            _mm_srai_epi32(_mm_madd_epi16(factors, _mm_slli_epi32(delta, 16)), 8);
        delta = _mm_and_si128(_mm_max_epi16(adapted, _mm_set1_epi32(16)), _mm_set1_epi32(0xFFFF));
        return sample;
    }

private:
    __m128i history;      // (sample1, sample2) as 16-bit words
    __m128i coefficients; // (c1, c2)
    __m128i delta;        // (delta, 0)
    __m128i previous;     // sample1 in words 0-3
};

inline __m128i Pair(uint64_t low, uint64_t high) {
    return _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low));
}

inline void Store32(uint8_t* p, __m128i v) {
    const int32_t word = _mm_cvtsi128_si32(v);
    std::memcpy(p, &word, 4);
}

// Writes a block's header frames: sample 2, then sample 1, of each channel.
void HeaderFrames(const uint8_t* header, int channels, uint8_t* dst) {
    for (int c = 0; c < channels; ++c) {
        std::memcpy(dst + 2 * c, header + 5 * channels + 2 * c, 2);
        std::memcpy(dst + 2 * channels + 2 * c, header + 3 * channels + 2 * c, 2);
    }
}

// Four whole stereo blocks: two per vector of lanes (left, right, left, right).
void DecodeStereoGroup(const uint8_t* in, size_t blockBytes, size_t codeFrames, uint8_t* out,
                       size_t blockOut) {
    const uint8_t* header[4] = {in, in, in + blockBytes, in + blockBytes};
    const int channel[4] = {0, 1, 0, 1};
    Lanes a(header, channel, 2);
    for (auto& h : header)
        h += 2 * blockBytes;
    Lanes b(header, channel, 2);
    const uint8_t* codes[4];
    uint8_t* dst[4];
    for (int k = 0; k < 4; ++k) {
        HeaderFrames(in + k * blockBytes, 2, out + k * blockOut);
        codes[k] = in + k * blockBytes + 14;
        dst[k] = out + k * blockOut + 8;
    }
    for (size_t i = 0; i < codeFrames; ++i) {
        const __m128i sa = a.Step(Pair(ByteFactors[codes[0][i]], ByteFactors[codes[1][i]]));
        const __m128i sb = b.Step(Pair(ByteFactors[codes[2][i]], ByteFactors[codes[3][i]]));
        Store32(dst[0] + 4 * i, sa);
        Store32(dst[1] + 4 * i, _mm_srli_si128(sa, 4));
        Store32(dst[2] + 4 * i, sb);
        Store32(dst[3] + 4 * i, _mm_srli_si128(sb, 4));
    }
}

// Eight whole mono blocks, four per vector of lanes; each code byte is two
// steps of its lane.
void DecodeMonoGroup(const uint8_t* in, size_t blockBytes, size_t codeFrames, uint8_t* out,
                     size_t blockOut) {
    const int channel[4] = {0, 0, 0, 0};
    const uint8_t* header[8];
    const uint8_t* codes[8];
    uint8_t* dst[8];
    for (int k = 0; k < 8; ++k) {
        header[k] = in + k * blockBytes;
        HeaderFrames(header[k], 1, out + k * blockOut);
        codes[k] = header[k] + 7;
        dst[k] = out + k * blockOut + 4;
    }
    Lanes lanes[2] = {Lanes(header, channel, 1), Lanes(header + 4, channel, 1)};
    const size_t pairs = codeFrames / 2;
    for (size_t i = 0; i < pairs; ++i) {
        for (int v = 0; v < 2; ++v) {
            const uint8_t* const* c = codes + 4 * v;
            const __m128 p01 = _mm_castsi128_ps(Pair(ByteFactors[c[0][i]], ByteFactors[c[1][i]]));
            const __m128 p23 = _mm_castsi128_ps(Pair(ByteFactors[c[2][i]], ByteFactors[c[3][i]]));
            const __m128i first =
                lanes[v].Step(_mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0))));
            const __m128i second =
                lanes[v].Step(_mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1))));
            __m128i both = _mm_unpacklo_epi16(first, second);
            uint8_t* const* d = dst + 4 * v;
            for (int k = 0; k < 4; ++k) {
                Store32(d[k] + 4 * i, both);
                both = _mm_srli_si128(both, 4);
            }
        }
    }
    if (codeFrames & 1) {
        for (int v = 0; v < 2; ++v) {
            alignas(16) uint32_t factors[4];
            for (int k = 0; k < 4; ++k)
                factors[k] = static_cast<uint32_t>(ByteFactors[codes[4 * v + k][pairs]]);
            __m128i last = lanes[v].Step(_mm_load_si128(reinterpret_cast<const __m128i*>(factors)));
            for (int k = 0; k < 4; ++k) {
                const auto sample = static_cast<int16_t>(_mm_cvtsi128_si32(last));
                StoreS16(dst[4 * v + k] + 4 * pairs, sample);
                last = _mm_srli_si128(last, 2);
            }
        }
    }
}

} // namespace

#endif

size_t DecodeMsAdpcm(std::span<const uint8_t> in, int channels, int samplesPerBlock,
                     std::span<uint8_t> out) {
#if defined(__SSE2__)
    // Whole blocks that fit the output go a group at a time; what is left
    // (the last blocks, a cut block, a bad header) takes the per-sample path.
    if ((channels == 1 || channels == 2) && samplesPerBlock > 2) {
        const size_t group = channels == 2 ? 4 : 8;
        const size_t blockBytes = MsAdpcmBlockBytes(channels, samplesPerBlock);
        const size_t blockOut = static_cast<size_t>(samplesPerBlock) * 2 * channels;
        const size_t codeFrames = static_cast<size_t>(samplesPerBlock) - 2;
        size_t inPos = 0;
        size_t outPos = 0;
        while (in.size() - inPos >= group * blockBytes && out.size() - outPos >= group * blockOut) {
            bool valid = true;
            for (size_t k = 0; k < group; ++k)
                for (int c = 0; c < channels; ++c)
                    valid &= in[inPos + k * blockBytes + c] < 7;
            if (!valid) break;
            if (channels == 2) {
                DecodeStereoGroup(in.data() + inPos, blockBytes, codeFrames, out.data() + outPos,
                                  blockOut);
            } else {
                DecodeMonoGroup(in.data() + inPos, blockBytes, codeFrames, out.data() + outPos,
                                blockOut);
            }
            inPos += group * blockBytes;
            outPos += group * blockOut;
        }
        return outPos + DecodeMsAdpcmReference(in.subspan(inPos), channels, samplesPerBlock,
                                               out.subspan(outPos));
    }
#endif
    return DecodeMsAdpcmReference(in, channels, samplesPerBlock, out);
}

} // namespace torivela
