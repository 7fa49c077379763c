// The Microsoft ADPCM encoder: 16-bit PCM to blocks of 4-bit codes that the
// standard decoder (and the game's reader) turns back into PCM.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace torivela::content {

// The standard block size for a rate: 256 bytes per channel per 11,025 Hz
// (512 per channel at 22,050 Hz, 1024 at 44,100 Hz).
uint32_t MsAdpcmBlockAlign(uint32_t rate, int channels);

// Sample frames one block of `blockAlign` bytes holds: the two in the header
// and two codes per byte per channel.
uint32_t MsAdpcmSamplesPerBlock(uint32_t blockAlign, int channels);

// Encodes interleaved samples of one or two channels into whole blocks; the
// last block is padded by holding the final sample. Each block and channel
// uses whichever of the seven standard predictors reproduces it best.
std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> interleaved, int channels,
                                   uint32_t samplesPerBlock);

} // namespace torivela::content
