// Microsoft ADPCM decoding: blocks of 4-bit codes to 16-bit little-endian PCM,
// with the standard adaptation table and coefficient pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace torivela {

// Bytes one block occupies: the 7-byte header per channel and the codes for
// the rest of its samplesPerBlock sample frames.
size_t MsAdpcmBlockBytes(int channels, int samplesPerBlock);

// Decodes back-to-back blocks of one or two channels into `out`; the result
// is the number of PCM bytes produced. Decoding ends at the end of the input,
// at a header that does not fit, at a predictor index of 7 or more, or when
// `out` has no room for the next sample frame.
size_t DecodeMsAdpcm(std::span<const uint8_t> in, int channels, int samplesPerBlock,
                     std::span<uint8_t> out);

// The same decoding one sample at a time. DecodeMsAdpcm decodes runs of whole
// blocks several channels at once (blocks are independent) and gives the
// same bytes; this form is its reference and decodes what is left.
size_t DecodeMsAdpcmReference(std::span<const uint8_t> in, int channels, int samplesPerBlock,
                              std::span<uint8_t> out);

} // namespace torivela
