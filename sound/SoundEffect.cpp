// Loading and playing sound effects.
#include "sound/SoundEffect.h"

#include "resource/FileStream.h"
#include "resource/PackArchive.h"
#include "sound/Mixer.h"
#include "sound/SoundSystem.h"
#include "sound/WaveOpen.h"

#include <vector>

namespace torivela {

SoundEffect::SoundEffect() = default;

// The result of Load is dropped here; IsLoaded tells whether a buffer was made.
SoundEffect::SoundEffect(PackArchive& pack, const std::string& name) {
    Load(pack, name);
}

// The buffer is shared, so giving up this reference alone need not end its playback.
SoundEffect::~SoundEffect() {
    if (buffer) buffer->Stop();
}

void SoundEffect::Unload() {
    pendingPack = nullptr;
    if (!buffer) return;
    buffer->Stop();
    buffer.reset();
}

void SoundEffect::Play() {
    LoadPending();
    if (!buffer) return;
    looping = false;
    // Stop keeps the position, so without this a replay would go on from where the last one ended.
    buffer->SetPosition(0);
    buffer->Play(false);
}

void SoundEffect::PlayLoop() {
    LoadPending();
    if (!buffer) return;
    looping = true;
    buffer->SetPosition(0);
    buffer->Play(true);
}

void SoundEffect::Stop() {
    if (buffer) buffer->Stop();
}

// Leaves `looping` as the last start set it, which Resume relies on.
void SoundEffect::Pause() {
    if (buffer) buffer->Stop();
}

void SoundEffect::Resume() {
    if (buffer) buffer->Play(looping);
}

void SoundEffect::SetVolume(int32_t hundredthsOfDecibel) {
    if (buffer) buffer->SetVolume(hundredthsOfDecibel);
}

bool SoundEffect::Load(PackArchive& pack, const std::string& name) {
    pendingPack = nullptr;
    if (!PublishedMixer()) return true;
    Unload();
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return false;
    return CreateFromStream(stream);
}

void SoundEffect::LoadWhenFirstPlayed(PackArchive& pack, const std::string& name) {
    // Must come first: Unload clears pendingPack and would wipe out the new request.
    Unload();
    pendingPack = &pack;
    pendingName = name;
}

void SoundEffect::LoadPending() {
    if (!pendingPack) return;
    // Taken before the request is cleared; a failed load is therefore not tried again by the next
    // Play.
    PackArchive& pack = *pendingPack;
    pendingPack = nullptr;
    Load(pack, pendingName);
}

bool SoundEffect::CreateFromStream(FileStream& stream) {
    Mixer* mixer = PublishedMixer();
    if (!mixer) return false;
    std::unique_ptr<WaveReader> reader = OpenWaveReader(stream);
    if (!reader) return false;
    std::vector<uint8_t> pcm(reader->GetDataSize());
    const uint32_t produced = reader->ReadAll(pcm.data());
    // Sized by what was decoded, not announced: if 1000 bytes are expected and 900 produced, the
    // buffer holds 900, with no silent tail.
    auto created = mixer->CreateBuffer(reader->Format(), produced, group);
    if (!created) return false;
    created->Write(0, pcm.data(), produced);
    // Reached only on success, so a failure above leaves the current buffer in place.
    buffer = std::move(created);
    return true;
}

} // namespace torivela
