// The PCM format of decoded sound data (the fields of a WAVE "fmt " chunk),
// and the limits a playable format must keep.
#pragma once

#include <cstdint>

namespace torivela {

inline constexpr uint16_t WaveFormatPcm = 1;
inline constexpr uint16_t WaveFormatMsAdpcm = 2;

struct WaveFormat {
    uint16_t formatTag = WaveFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// A PCM format the mixer can play: one or two channels of 8 or 16 bits, a rate
// within reach of the 44.1 kHz output, and block and byte rates that agree with
// the rest (the music ring buffer is sized from the byte rate).
bool IsPlayablePcm(const WaveFormat& format);

// 16-bit PCM with the given channels and rate.
WaveFormat Pcm16Format(uint16_t channels, uint32_t rate);

} // namespace torivela
