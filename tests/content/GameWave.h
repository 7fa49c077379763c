// Decoding generated WAVE bytes with the game's own readers, for the content
// sound tests.
#pragma once

#include "resource/FileStream.h"
#include "sound/WaveBytes.h"
#include "sound/WaveOpen.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace torivela::test {

struct GameWave {
    bool opened = false;
    WaveFormat format;            // the PCM format handed out
    uint32_t dataSize = 0;        // GetDataSize
    std::vector<int16_t> samples; // interleaved, from ReadAll
};

inline GameWave DecodeWithGame(const std::vector<uint8_t>& bytes) {
    GameWave wave;
    FileStream stream;
    OpenBytes(stream, bytes);
    const auto reader = OpenWaveReader(stream);
    if (!reader) return wave;
    wave.opened = true;
    wave.format = reader->Format();
    wave.dataSize = reader->GetDataSize();
    std::vector<uint8_t> pcm(wave.dataSize);
    pcm.resize(reader->ReadAll(pcm.data()));
    wave.samples.resize(pcm.size() / 2);
    std::memcpy(wave.samples.data(), pcm.data(), 2 * wave.samples.size());
    return wave;
}

} // namespace torivela::test
