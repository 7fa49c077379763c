// One buffer of the software mixer, in the spirit of a sound device's
// secondary buffer: PCM data in its own format, a play position, play once or
// looping, stop keeping the position, a volume in hundredths of a decibel, and
// position notifications that fire as playback enters given offsets.
#pragma once

#include "sound/WaveFormat.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace torivela {

class SoundBuffer {
public:
    struct Notification {
        uint32_t offset;            // byte offset in the buffer
        std::function<void()> fire; // called on the mixing thread
    };

    // `format` must be playable PCM (IsPlayablePcm); the data starts silent.
    SoundBuffer(const WaveFormat& format, uint32_t bytes);
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const WaveFormat& Format() const { return format; }
    uint32_t Size() const { return static_cast<uint32_t>(data.size()); }

    // Copies bytes in at `offset`; whatever would fall past the end is dropped.
    void Write(uint32_t offset, const uint8_t* bytes, uint32_t count);
    // Starts from the current position.
    void Play(bool looping);
    // Stops; the position stays.
    void Stop();
    // Moves the play position (rounded down to a whole frame). Playback that
    // starts from a set position enters that offset, so a notification there fires.
    void SetPosition(uint32_t byteOffset);
    uint32_t Position() const;
    bool IsPlaying() const;
    // 0 is full volume, -10000 silence.
    void SetVolume(int32_t hundredthsOfDecibel);
    int32_t Volume() const;
    void SetNotifications(std::vector<Notification> notifications);
    // A buffer with global focus sounds while the game window is inactive (the
    // music); the others (sound effects) fall silent then and go on playing
    // unheard, as a sound device treats buffers without that flag.
    void SetGlobalFocus(bool global) { globalFocus = global; }
    bool GlobalFocus() const { return globalFocus; }

    // Mixer side: adds `frames` frames of 44.1 kHz stereo into `accumulator`
    // (interleaved, unscaled 16-bit units) and moves the position. `scale`
    // (16.16) multiplies the buffer's own gain: the player's group volume.
    void MixInto(int32_t* accumulator, uint32_t frames, int32_t scale = 65536);

private:
    template <int Bits, int Channels>
    uint64_t MixFrames(int32_t* accumulator, uint32_t frames, int32_t mixGain);
    void FireCrossed(uint32_t fromByte, uint64_t advancedBytes);

    mutable std::mutex lock;
    std::atomic<bool> globalFocus{false};
    const WaveFormat format;
    std::vector<uint8_t> data;
    uint32_t frameCount;
    uint32_t frame = 0;    // current source frame
    uint32_t fraction = 0; // 16-bit fraction of a source frame
    uint32_t step;         // source frames per output frame, 16.16
    int32_t volume = 0;
    int32_t gain = 65536; // 16.16 linear gain of volume
    bool playing = false;
    bool looping = false;
    bool positionSet = true; // the next start enters the current offset
    std::vector<Notification> notifications;
};

} // namespace torivela
