// A short sound loaded whole into its own mixer buffer and played from the
// start on demand. Playing an effect that is sounding restarts it; different
// effects sound together. Every operation does nothing while it is empty.
#pragma once

#include "sound/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace torivela {

class FileStream;
class PackArchive;
class SoundBuffer;

class SoundEffect {
public:
    SoundEffect();
    SoundEffect(PackArchive& pack, const std::string& name);
    virtual ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    // Stops and releases the buffer.
    virtual void Unload();
    // From the first sample, once.
    virtual void Play();
    // From the first sample, looping.
    virtual void PlayLoop();
    // Stop and Pause both keep the position.
    virtual void Stop();
    virtual void Pause();
    // Plays on from the position, looping when the last start looped.
    virtual void Resume();

    // Loads the pack entry `name`. Without a sound device this succeeds and
    // loads nothing; a missing entry or an unreadable wave fails.
    bool Load(PackArchive& pack, const std::string& name);
    // Loads the pack entry `name` on the first Play or PlayLoop instead (once,
    // whether or not that succeeds), so that an effect never played is never
    // read. `pack` must outlive the effect; Load and Unload drop the request.
    void LoadWhenFirstPlayed(PackArchive& pack, const std::string& name);
    // Decodes a PCM or MS ADPCM wave from `stream` into a new buffer.
    bool CreateFromStream(FileStream& stream);
    // 0 is full volume, -10000 silence.
    void SetVolume(int32_t hundredthsOfDecibel);

    bool IsLoaded() const { return buffer != nullptr; }
    // The mixer group of buffers loaded from now on (effects by default).
    void SetGroup(MixGroup mixGroup) { group = mixGroup; }
    // The mixer buffer, or null while empty.
    SoundBuffer* Buffer() const { return buffer.get(); }

protected:
    // Carries out a LoadWhenFirstPlayed request, if one is waiting.
    void LoadPending();

    std::shared_ptr<SoundBuffer> buffer;
    PackArchive* pendingPack = nullptr;
    std::string pendingName;
    bool looping = false;
    MixGroup group = MixGroup::Effects;
};

} // namespace torivela
