// PCM WAVE reading.
#include "sound/PcmWaveReader.h"

#include "resource/FileStream.h"
#include "sound/RiffReader.h"

#include <algorithm>

namespace torivela {

bool PcmWaveReader::Open(FileStream& source) {
    stream = nullptr;
    RiffReader riff(source);
    auto formatLength = riff.ReadFormatHeader();
    // The next chunk header follows the format block directly, so only the
    // two standard lengths can be read correctly.
    if (!formatLength || (*formatLength != 16 && *formatLength != 18)) return false;
    uint8_t raw[18] = {};
    if (!riff.ReadBytes(raw, *formatLength)) return false;
    WaveFormat parsed;
    parsed.formatTag = LoadLe16(raw);
    parsed.channels = LoadLe16(raw + 2);
    parsed.samplesPerSec = LoadLe32(raw + 4);
    parsed.avgBytesPerSec = LoadLe32(raw + 8);
    parsed.blockAlign = LoadLe16(raw + 12);
    parsed.bitsPerSample = LoadLe16(raw + 14);
    parsed.extraSize = LoadLe16(raw + 16);
    if (!IsPlayablePcm(parsed)) return false;
    auto data = riff.ReadDataHeader();
    if (!data) return false;
    format = parsed;
    dataStart = data->start;
    dataSize = data->size;
    stream = &source;
    return true;
}

bool PcmWaveReader::Seek(uint32_t pcmOffset) {
    if (!stream) return false;
    position = std::min(pcmOffset, dataSize);
    return stream->Seek(static_cast<int32_t>(dataStart + position), SeekOrigin::Start);
}

uint32_t PcmWaveReader::Read(uint8_t* dst, uint32_t count) {
    if (!stream) return 0;
    // Reads stop at the end of the "data" chunk: what follows it is not sound.
    count = std::min(count, dataSize - position);
    uint32_t got = stream->Read(dst, count);
    position += got;
    return got;
}

uint32_t PcmWaveReader::ReadAll(uint8_t* dst) {
    if (!Seek(0)) return 0;
    return Read(dst, dataSize);
}

} // namespace torivela
