// Checks and construction of PCM formats.
#include "sound/WaveFormat.h"

namespace torivela {

namespace {
// Tests whether a format suits the mixer and builds 16-bit PCM formats whose sizes agree.
constexpr uint32_t MinRate = 1000;
constexpr uint32_t MaxRate = 192000;
} // namespace

bool IsPlayablePcm(const WaveFormat& format) {
    if (format.formatTag != WaveFormatPcm) return false;
    if (format.channels < 1 || format.channels > 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.samplesPerSec < MinRate || format.samplesPerSec > MaxRate) return false;
    const uint32_t frameBytes = format.channels * (format.bitsPerSample / 8u);
    // SoundBuffer counts frames by blockAlign but MixFrames strides by channels and bits, so a
    // mismatch would read past the data. 16-bit stereo at 44100 Hz needs 4 and 176400.
    return format.blockAlign == frameBytes &&
           format.avgBytesPerSec == format.samplesPerSec * frameBytes;
}

// Derives the sizes but checks nothing: two channels at 22050 Hz give 4 and 88200.
WaveFormat Pcm16Format(uint16_t channels, uint32_t rate) {
    WaveFormat format;
    format.formatTag = WaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.avgBytesPerSec = rate * format.blockAlign;
    format.extraSize = 0;
    return format;
}

} // namespace torivela
