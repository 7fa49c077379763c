// Streamed background music: the wave is decoded a second at a time into a
// two-second ring buffer that plays looping, and a worker thread refills each
// half as playback enters the other. At the end of the data the music jumps
// to a loop point (hundredths of a second) or plays out and stops. Where no
// threads exist (the browser build) the owner runs the refills instead, from
// its main loop, right after the mixer has moved on.
#pragma once

#include "sound/EventSet.h"
#include "sound/SoundEffect.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace torivela {

class FileStream;
class PackArchive;
class WaveReader;

class MusicStream : public SoundEffect {
public:
    enum StreamState : int32_t {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
        PlayingOut = 3, // the data has ended, the last halves play
        Closing = 4,
        WorkerEnded = 5,
    };

    MusicStream();
    ~MusicStream() override;

    // Opens the entry `name` of `pack` and starts the worker. Fails without a
    // sound device, without the entry or with an unreadable wave.
    bool Load(PackArchive& pack, const std::string& name);
    // Stops, ends the worker (returning only once it has ended) and releases
    // everything.
    void Unload() override;
    // From the beginning, once; only when stopped.
    void Play() override;
    // From the beginning, jumping to `loopStart` hundredths of a second when
    // the data ends; only when stopped.
    void PlayLooped(int32_t loopStart);
    void Stop() override;
    void Pause() override;
    void Resume() override;

    int32_t State() const { return state.load(); }
    uint32_t HalfBytes() const { return halfBytes; }
    // Blocks until the worker has handled every refill asked for so far
    // (for callers that move the mixer by hand).
    void WaitForWorker();

    // Streams loaded from now on refill from RunPendingRefills, called by the
    // owner, instead of from a worker thread.
    static void RefillOnCaller(bool onCaller);
    // Handles every refill asked for so far (caller-refilled streams).
    void RunPendingRefills();

    int32_t volume = 255; // 0..255, applied when playback starts
    int32_t maxVolume = 255;

private:
    void Run();
    // Refills the half that a taken wake asks for; false when it ends the worker.
    bool HandleWake(const EventSet::Wake& wake);
    // Streaming is set up (a worker runs, or the caller refills).
    bool Active() const { return worker.joinable() || callerRefills; }
    void Start(bool loop, int32_t loopPoint);
    void StopLocked();
    // Fills the half at `offset` (0 or halfBytes); fillLock is held.
    void FillHalf(uint32_t offset);
    // Reads `count` bytes of the piece into dst, zero past what the reader gave.
    void ReadInto(uint8_t* dst, uint32_t count);
    void ApplyVolume();

    std::unique_ptr<FileStream> stream;
    std::unique_ptr<WaveReader> reader;
    PackArchive* pack = nullptr;
    std::thread worker;
    bool callerRefills = false;
    EventSet events{3};  // 0: entered offset 0, 1: entered the half, 2: closing
    std::mutex fillLock; // a refill never overlaps starting, stopping or unloading
    std::atomic<int32_t> state{Stopped};
    uint32_t halfBytes = 0;
    bool loopMode = false;
    int32_t loopStart = 0;
    uint32_t played = 0;
    uint32_t dataSize = 0;
    int32_t silentHalves = 0;
    std::vector<uint8_t> half;
};

} // namespace torivela
