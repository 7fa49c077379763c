// MS ADPCM encoding. The encoder runs the decoder's own state machine on the
// codes it picks, so its prediction never drifts from what a player decodes.
#include "content/audio/MsAdpcmEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace torivela::content {

namespace {

constexpr int32_t Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                    768, 614, 512, 409, 307, 230, 230, 230};
constexpr int32_t Coefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
constexpr int32_t Coefficient2[7] = {0, -256, 0, 64, 0, -208, -232};

// One channel's decoder state within a block.
struct ChannelState {
    int32_t c1 = 256;
    int32_t c2 = 0;
    int32_t delta = 16;
    int32_t sample1 = 0;
    int32_t sample2 = 0;

    // Picks the code nearest to `target`, applies it as the decoder would and
    // returns it (0 … 15); `error` receives the squared reconstruction error.
    uint8_t Encode(int32_t target, int64_t& error) {
        const int32_t predicted = (sample1 * c1 + sample2 * c2) >> 8;
        const int32_t residual = target - predicted;
        // Rounded to the nearest step, symmetric around zero.
        int32_t code = (std::abs(residual) + delta / 2) / delta;
        if (residual < 0) code = -code;
        code = std::clamp(code, -8, 7);
        // The decoder keeps delta in 16 bits: never pick a code that would
        // overflow it (rare, only for full-scale jumps).
        while (code != 0 && ((Adaptation[code & 15] * delta) >> 8) > 32767)
            code += code > 0 ? -1 : 1;
        const int32_t sample = std::clamp(predicted + code * delta, -32768, 32767);
        error = static_cast<int64_t>(sample - target) * (sample - target);
        sample2 = sample1;
        sample1 = sample;
        const auto next = static_cast<int16_t>((Adaptation[code & 15] * delta) >> 8);
        delta = next < 16 ? 16 : next;
        return static_cast<uint8_t>(code & 15);
    }
};

// The samples of one channel of one block: frames [start, start + count) of
// the input, the rest held at the last input sample.
std::vector<int32_t> BlockSamples(std::span<const int16_t> interleaved, int channels, int channel,
                                  size_t start, uint32_t count) {
    const size_t frames = interleaved.size() / channels;
    std::vector<int32_t> samples(count);
    const int32_t last = frames > 0 ? interleaved[(frames - 1) * channels + channel] : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t frame = start + i;
        samples[i] = frame < frames ? interleaved[frame * channels + channel] : last;
    }
    return samples;
}

struct ChannelChoice {
    uint8_t predictor = 0;
    int32_t startDelta = 16;
    std::vector<uint8_t> codes;
    int32_t endDelta = 16;
};

// Trial-encodes one channel's block with every predictor and keeps the best.
ChannelChoice ChooseEncoding(const std::vector<int32_t>& samples, int32_t carriedDelta) {
    ChannelChoice best;
    int64_t bestError = std::numeric_limits<int64_t>::max();
    std::vector<uint8_t> codes(samples.size() - 2);
    for (uint8_t p = 0; p < 7; ++p) {
        ChannelState state;
        state.c1 = Coefficient1[p];
        state.c2 = Coefficient2[p];
        state.delta = std::clamp(carriedDelta, 16, 32767);
        const int32_t startDelta = state.delta;
        state.sample2 = samples[0];
        state.sample1 = samples[1];
        int64_t total = 0;
        for (size_t i = 2; i < samples.size() && total < bestError; ++i) {
            int64_t error = 0;
            codes[i - 2] = state.Encode(samples[i], error);
            total += error;
        }
        if (total < bestError) {
            bestError = total;
            best.predictor = p;
            best.startDelta = startDelta;
            best.codes = codes;
            best.endDelta = state.delta;
        }
    }
    return best;
}

void PutLe16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

uint32_t MsAdpcmBlockAlign(uint32_t rate, int channels) {
    const uint32_t perChannel = 256u * std::max<uint32_t>(1, rate / 11025);
    return perChannel * static_cast<uint32_t>(channels);
}

uint32_t MsAdpcmSamplesPerBlock(uint32_t blockAlign, int channels) {
    return (blockAlign - 7u * channels) * 2u / static_cast<uint32_t>(channels) + 2u;
}

std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> interleaved, int channels,
                                   uint32_t samplesPerBlock) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("MS ADPCM encoding takes one or two channels");
    if (samplesPerBlock < 2 || (channels == 1 && samplesPerBlock % 2 != 0))
        throw std::invalid_argument("MS ADPCM block size must hold whole code bytes");
    const size_t frames = interleaved.size() / channels;
    const size_t blocks = (frames + samplesPerBlock - 1) / samplesPerBlock;
    std::vector<uint8_t> out;
    int32_t carried[2] = {16, 16};
    for (size_t b = 0; b < blocks; ++b) {
        ChannelChoice choice[2];
        std::vector<int32_t> samples[2];
        for (int c = 0; c < channels; ++c) {
            samples[c] =
                BlockSamples(interleaved, channels, c, b * samplesPerBlock, samplesPerBlock);
            choice[c] = ChooseEncoding(samples[c], carried[c]);
            carried[c] = choice[c].endDelta;
        }
        for (int c = 0; c < channels; ++c)
            out.push_back(choice[c].predictor);
        for (int c = 0; c < channels; ++c)
            PutLe16(out, choice[c].startDelta);
        for (int c = 0; c < channels; ++c)
            PutLe16(out, samples[c][1]);
        for (int c = 0; c < channels; ++c)
            PutLe16(out, samples[c][0]);
        const size_t codeCount = samplesPerBlock - 2;
        if (channels == 2) {
            for (size_t i = 0; i < codeCount; ++i)
                out.push_back(static_cast<uint8_t>(choice[0].codes[i] << 4 | choice[1].codes[i]));
        } else {
            for (size_t i = 0; i < codeCount; i += 2)
                out.push_back(
                    static_cast<uint8_t>(choice[0].codes[i] << 4 | choice[0].codes[i + 1]));
        }
    }
    return out;
}

} // namespace torivela::content
