// The music stream, its worker and the refill of its ring buffer.
#include "sound/MusicStream.h"

#include "resource/FileStream.h"
#include "resource/PackArchive.h"
#include "sound/Mixer.h"
#include "sound/SoundSystem.h"
#include "sound/WaveOpen.h"

#include <algorithm>
#include <cstring>

namespace torivela {

// Streams one piece through a looping ring buffer of two halves. Load opens the wave and starts
// the worker, Start fills the first half and begins playback, and from then on position
// notifications signal events that wake Run, which has FillHalf write the half playback is not in.
// fillLock keeps refills from overlapping starts, stops and pauses.
MusicStream::MusicStream() = default;

MusicStream::~MusicStream() {
    Unload();
}

bool MusicStream::Load(PackArchive& source, const std::string& name) {
    Mixer* mixer = PublishedMixer();
    if (!mixer) return false;
    Unload();
    pack = &source;
    stream = std::make_unique<FileStream>();
    if (!stream->OpenInPack(source, name)) return false;
    reader = OpenWaveReader(*stream);
    if (!reader) return false;
    halfBytes = reader->Format().avgBytesPerSec;
    dataSize = reader->GetDataSize();
    state = Stopped;
    loopMode = false;
    buffer = mixer->CreateBuffer(reader->Format(), 2 * halfBytes, MixGroup::Music);
    if (!buffer) return false;
    buffer->SetGlobalFocus(true); // music goes on while the window is inactive
    half.assign(halfBytes, 0);
    buffer->SetNotifications(
        {{0, [this] { events.Signal(0); }}, {halfBytes, [this] { events.Signal(1); }}});
    worker = std::thread([this] { Run(); });
    return true;
}

void MusicStream::Run() {
    for (;;) {
        const EventSet::Wake wake = events.WaitAny();
        if (wake.index == 2) {
            if (state == Closing) break;
            continue; // a plain stop does not end the worker
        }
        std::lock_guard guard(fillLock);
        // A signal from before the last start or stop asks for nothing now.
        if (wake.generation != events.Generation()) continue;
        // Index 0 means playback entered the first half, so the second is free to overwrite; index
        // 1 is the reverse.
        FillHalf(wake.index == 0 ? halfBytes : 0);
    }
    state = WorkerEnded;
}

void MusicStream::Unload() {
    Stop();
    // Set before the signal, since Run leaves its loop on event 2 only when it sees Closing.
    // fillLock must not be held across the join: a worker handling a refill needs it to finish.
    state = Closing;
    if (worker.joinable()) {
        events.Signal(2);
        worker.join();
    }
    if (buffer) {
        buffer->Stop();
        buffer->SetNotifications({});
    }
    buffer.reset();
    reader.reset();
    stream.reset();
    pack = nullptr;
    events.Reset();
    half.clear();
    halfBytes = dataSize = played = 0;
    loopMode = false;
    loopStart = 0;
    silentHalves = 0;
    state = Stopped;
    volume = maxVolume = 255;
}

void MusicStream::Start(bool loop, int32_t loopPoint) {
    if (!worker.joinable() || !buffer) return;
    std::lock_guard guard(fillLock);
    if (state != Stopped) return;
    events.Reset();
    played = 0;
    // Set before FillHalf, which moves it on to PlayingOut when an unlooped piece is shorter than
    // a half.
    state = Playing;
    loopMode = loop;
    loopStart = loopPoint;
    reader->Seek(0);
    FillHalf(0);
    SoundEffect::PlayLoop();
    ApplyVolume();
}

void MusicStream::Play() {
    Start(false, 0);
}

void MusicStream::PlayLooped(int32_t loopPoint) {
    Start(true, loopPoint);
}

// The caller holds fillLock. FillHalf stops through here because Stop would lock the same mutex
// again.
void MusicStream::StopLocked() {
    state = Stopped;
    buffer->Stop();
    events.Reset();
}

void MusicStream::Stop() {
    if (!worker.joinable() || !buffer) return;
    std::lock_guard guard(fillLock);
    if (state != Stopped) StopLocked();
}

void MusicStream::Pause() {
    if (!buffer) return;
    std::lock_guard guard(fillLock);
    if (state != Playing) return;
    // Events are not reset as in a stop, so a refill already asked for still happens during the
    // pause.
    state = Paused;
    buffer->Stop();
}

void MusicStream::Resume() {
    if (!buffer) return;
    std::lock_guard guard(fillLock);
    if (state != Paused) return;
    state = Playing;
    buffer->Play(true);
}

void MusicStream::WaitForWorker() {
    if (worker.joinable()) events.WaitIdle();
}

void MusicStream::ReadInto(uint8_t* dst, uint32_t count) {
    const uint32_t got = std::min(reader->Read(dst, count), count);
    std::memset(dst + got, 0, count - got);
}

void MusicStream::FillHalf(uint32_t offset) {
    uint8_t* dst = half.data();
    if (state == PlayingOut) {
        std::memset(dst, 0, halfBytes);
        buffer->Write(offset, dst, halfBytes);
        // silentHalves starts at 1: the first wake after the data ends writes silence and counts
        // down, the second comes when the half with the last data has played, and stops.
        if (silentHalves == 0)
            StopLocked();
        else
            --silentHalves;
        return;
    }
    // Testing played first keeps the unsigned subtraction from wrapping. With 250 bytes of data
    // and halves of 100, two halves pass here and the third, with 50 left, does not.
    if (played <= dataSize && halfBytes <= dataSize - played) {
        ReadInto(dst, halfBytes);
        played += halfBytes;
    } else {
        // The data ends inside this half.
        uint32_t filled = played < dataSize ? dataSize - played : 0;
        ReadInto(dst, filled);
        played += filled;
        if (loopMode) {
            // A half is one second, so loopStart 150 with halfBytes 44100 gives offset 66150.
            int64_t pos = int64_t{std::max(loopStart, 0)} * halfBytes / 100;
            if (pos & 1) ++pos;
            // The rest comes from the loop point on (again, should the part
            // after the loop point be shorter than the rest of the half).
            while (filled < halfBytes) {
                // A loop point at or past the end gives silence; the check also keeps take above
                // zero, so the loop advances.
                if (pos >= dataSize) {
                    std::memset(dst + filled, 0, halfBytes - filled);
                    break;
                }
                const uint32_t take =
                    std::min(halfBytes - filled, dataSize - static_cast<uint32_t>(pos));
                reader->Seek(static_cast<uint32_t>(pos));
                ReadInto(dst + filled, take);
                filled += take;
                played = static_cast<uint32_t>(pos) + take;
            }
        } else {
            state = PlayingOut;
            std::memset(dst + filled, 0, halfBytes - filled);
            silentHalves = 1;
        }
    }
    buffer->Write(offset, dst, halfBytes);
}

void MusicStream::ApplyVolume() {
    int32_t v = std::clamp(volume, 0, 255);
    if (v > maxVolume) v = maxVolume;
    volume = v;
    // 255 gives 0 and 128 gives -1245; silence skips the formula, which would only reach -2500.
    buffer->SetVolume(v == 0 ? -10000 : 2500 * (v - 255) / 255);
}

} // namespace torivela
