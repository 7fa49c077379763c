// RIFF WAVE files from synthesised samples: 16-bit PCM, or Microsoft ADPCM
// through the encoder of MsAdpcmEncoder.h.
#pragma once

#include "content/audio/Synth.h"

#include <cstdint>
#include <span>
#include <vector>

namespace torivela::content {

// Float samples to 16-bit, rounded and clamped.
std::vector<int16_t> ToPcm16(const Signal& signal);
// Left and right interleaved as 16-bit frames.
std::vector<int16_t> ToPcm16(const Stereo& signal);

// A 16-bit PCM WAVE ("fmt " of 16 bytes, then "data") of interleaved samples.
std::vector<uint8_t> WriteWave(std::span<const int16_t> interleaved, int channels, uint32_t rate);

// An MS ADPCM WAVE ("fmt " with the seven standard coefficient pairs, "fact"
// with the sample frame count, then "data") of interleaved 16-bit samples,
// in blocks of the standard size for the rate.
std::vector<uint8_t> WriteAdpcmWave(std::span<const int16_t> interleaved, int channels,
                                    uint32_t rate);

} // namespace torivela::content
