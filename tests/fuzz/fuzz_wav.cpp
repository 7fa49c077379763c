// libFuzzer target: both wave readers on arbitrary bytes, decoding everything
// at once and streaming with seeks, as sound effects and music do, and what
// was decoded played through the mixer (rate and channel conversion).
#include "resource/FileStream.h"
#include "sound/AdpcmWaveReader.h"
#include "sound/Mixer.h"
#include "sound/PcmWaveReader.h"

#include <cstring>
#include <vector>

namespace {

using namespace torivela;

void Exercise(WaveReader& reader, const uint8_t* data, size_t size) {
    Block block(new uint8_t[size]);
    std::memcpy(block.get(), data, size);
    FileStream stream;
    stream.OpenMemory(std::move(block), static_cast<uint32_t>(size));
    if (!reader.Open(stream)) return;
    std::vector<uint8_t> all(reader.GetDataSize());
    const uint32_t produced = reader.ReadAll(all.data());
    // Played as a sound effect is: a mixer buffer of what was decoded, mixed
    // past its end once and then looping.
    Mixer mixer;
    if (auto buffer = mixer.CreateBuffer(reader.Format(), produced)) {
        buffer->Write(0, all.data(), produced);
        int16_t out[2 * 512];
        buffer->Play(false);
        for (int i = 0; i < 4; ++i)
            mixer.Mix(out, 512);
        buffer->SetPosition(produced / 2 + 1);
        buffer->Play(true);
        for (int i = 0; i < 4; ++i)
            mixer.Mix(out, 512);
    }
    // Streaming: a second at a time from a few offsets, odd ones included.
    std::vector<uint8_t> piece(reader.Format().avgBytesPerSec / 4 + 1);
    for (uint32_t start : {0u, 3u, reader.GetDataSize() / 2 + 1, reader.GetDataSize()}) {
        reader.Seek(start);
        for (int i = 0; i < 3; ++i)
            reader.Read(piece.data(), static_cast<uint32_t>(piece.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1u << 20) return 0;
    PcmWaveReader pcm;
    Exercise(pcm, data, size);
    AdpcmWaveReader adpcm;
    Exercise(adpcm, data, size);
    return 0;
}
