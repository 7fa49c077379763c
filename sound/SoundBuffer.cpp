// Mixing one buffer: sample-rate conversion by linear interpolation, 8-bit and
// mono sources widened to 16-bit stereo, and the position notifications.
#include "sound/SoundBuffer.h"

#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torivela {

// Turns one PCM buffer into 32-bit stereo sums at the output rate. The play position is a source
// frame plus a 16-bit fraction, and step, fixed at construction, moves it: 22050 Hz gives 32768,
// half a source frame per output frame. Control calls and MixInto take the same mutex, so a change
// lands between mixing passes, not within one. MixInto picks the MixFrames instance for the
// format, then passes the distance travelled to FireCrossed. Notifications fire with the lock
// held, so a callback must not call this buffer's locking methods.
SoundBuffer::SoundBuffer(const WaveFormat& format, uint32_t bytes)
    : format(format), data(bytes, format.bitsPerSample == 8 ? 0x80 : 0),
      frameCount(format.blockAlign ? bytes / format.blockAlign : 0),
      step(static_cast<uint32_t>((uint64_t{format.samplesPerSec} << 16) / Mixer::OutputRate)) {}

void SoundBuffer::Write(uint32_t offset, const uint8_t* bytes, uint32_t count) {
    std::lock_guard guard(lock);
    // Leaving here keeps the subtraction below from wrapping. With 100 bytes, offset 90 and count
    // 20, only 10 bytes are copied.
    if (offset >= data.size()) return;
    count = std::min<uint32_t>(count, static_cast<uint32_t>(data.size()) - offset);
    if (count > 0) std::memcpy(data.data() + offset, bytes, count);
}

void SoundBuffer::Play(bool loop) {
    std::lock_guard guard(lock);
    looping = loop;
    // A buffer without one whole frame never starts, which also keeps the modulo in MixFrames away
    // from zero.
    playing = frameCount > 0;
}

void SoundBuffer::Stop() {
    std::lock_guard guard(lock);
    playing = false;
}

void SoundBuffer::SetPosition(uint32_t byteOffset) {
    std::lock_guard guard(lock);
    // With 4-byte frames, offset 10 becomes frame 2. The cap, frameCount itself, is the end
    // position, which MixInto handles.
    frame = std::min(byteOffset / format.blockAlign, frameCount);
    fraction = 0;
    positionSet = true;
}

uint32_t SoundBuffer::Position() const {
    std::lock_guard guard(lock);
    return frame * format.blockAlign;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard guard(lock);
    return playing;
}

void SoundBuffer::SetVolume(int32_t hundredthsOfDecibel) {
    std::lock_guard guard(lock);
    volume = std::clamp(hundredthsOfDecibel, -10000, 0);
    // 2000 hundredths of a decibel are a factor of ten, so -600 gives 32846. At -10000 the formula
    // would round to 1, not 0, hence the separate case for true silence.
    gain = volume <= -10000
               ? 0
               : static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

int32_t SoundBuffer::Volume() const {
    std::lock_guard guard(lock);
    return volume;
}

void SoundBuffer::SetNotifications(std::vector<Notification> list) {
    std::lock_guard guard(lock);
    notifications = std::move(list);
}

namespace {

template <int Bits> inline int32_t SampleAt(const uint8_t* p) {
    if constexpr (Bits == 8) {
        // Unsigned 8-bit samples centre on 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
        // 32512.
        return (static_cast<int32_t>(p[0]) - 128) << 8;
    } else {
        return static_cast<int16_t>(p[0] | (p[1] << 8));
    }
}

} // namespace

// Returns the source frames travelled, counted before any wrap, so that FireCrossed sees the true
// distance even when a loop passes its end.
template <int Bits, int Channels>
uint64_t SoundBuffer::MixFrames(int32_t* accumulator, uint32_t frames, int32_t mixGain) {
    constexpr uint32_t FrameBytes = Bits / 8 * Channels;
    constexpr uint32_t SampleBytes = Bits / 8;
    const uint8_t* base = data.data();
    uint64_t advanced = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        // The frame after this one, for interpolation: the first again when
        // looping, else this one held.
        const uint32_t next = frame + 1 < frameCount ? frame + 1 : (looping ? 0 : frame);
        const uint8_t* a = base + size_t{frame} * FrameBytes;
        const uint8_t* b = base + size_t{next} * FrameBytes;
        const int32_t weight = static_cast<int32_t>(fraction);
        int32_t left = SampleAt<Bits>(a);
        // Moves from this sample towards the next by the fraction: 1000 and 2000 at weight 32768
        // give 1500. The product can exceed 32 bits, hence int64_t.
        left += static_cast<int32_t>((int64_t{SampleAt<Bits>(b) - left} * weight) >> 16);
        int32_t right = left;
        if constexpr (Channels == 2) {
            right = SampleAt<Bits>(a + SampleBytes);
            right += static_cast<int32_t>(
                (int64_t{SampleAt<Bits>(b + SampleBytes) - right} * weight) >> 16);
        }
        accumulator[2 * i] += static_cast<int32_t>((int64_t{left} * mixGain) >> 16);
        accumulator[2 * i + 1] += static_cast<int32_t>((int64_t{right} * mixGain) >> 16);

        // The whole part moves the frame and the rest carries over: fraction 32768 plus step 98304
        // is 131072, so two frames and fraction 0.
        fraction += step;
        const uint32_t whole = fraction >> 16;
        fraction &= 0xFFFF;
        frame += whole;
        advanced += whole;
        if (frame >= frameCount) {
            if (looping) {
                // One step can pass a very short buffer more than once, so a single subtraction
                // would not do: frame 5 of 2 becomes 1.
                frame %= frameCount;
            } else {
                frame = frameCount;
                fraction = 0;
                playing = false;
                break;
            }
        }
    }
    return advanced;
}

void SoundBuffer::MixInto(int32_t* accumulator, uint32_t frames, int32_t scale) {
    std::lock_guard guard(lock);
    if (!playing || frameCount == 0) return;
    if (frame >= frameCount) {
        // Started again at the end of a sound that played out.
        if (!looping) {
            playing = false;
            return;
        }
        frame = 0;
    }
    const uint32_t startByte = frame * format.blockAlign;
    if (positionSet) {
        // FireCrossed leaves out its starting offset, so a notification exactly at a newly set
        // position has to fire here, once.
        positionSet = false;
        for (auto& n : notifications) {
            if (n.offset == startByte) n.fire();
        }
    }
    const int32_t g = scale == 65536 ? gain : static_cast<int32_t>((int64_t{gain} * scale) >> 16);
    uint64_t advanced;
    if (format.bitsPerSample == 8)
        advanced = format.channels == 1 ? MixFrames<8, 1>(accumulator, frames, g)
                                        : MixFrames<8, 2>(accumulator, frames, g);
    else
        advanced = format.channels == 1 ? MixFrames<16, 1>(accumulator, frames, g)
                                        : MixFrames<16, 2>(accumulator, frames, g);
    FireCrossed(startByte, advanced * format.blockAlign);
}

// Fires every notification whose offset playback entered: those in
// (fromByte, fromByte + advancedBytes], counted around the ring.
void SoundBuffer::FireCrossed(uint32_t fromByte, uint64_t advancedBytes) {
    if (advancedBytes == 0 || notifications.empty()) return;
    const uint64_t size = data.size();
    for (auto& n : notifications) {
        if (n.offset >= size) continue;
        // Steps forward from fromByte, from 1 to size: in 100 bytes, from 90 to 10 is 20, and from
        // 90 to 90 is a full lap of 100. Adding size first keeps the unsigned subtraction from
        // wrapping.
        const uint64_t distance = (n.offset + size - fromByte - 1) % size + 1;
        if (distance <= advancedBytes) n.fire();
    }
}

} // namespace torivela
