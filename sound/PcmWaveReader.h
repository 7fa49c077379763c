// The reader of plain PCM WAVE files: hands out the "data" chunk as it is.
#pragma once

#include "sound/WaveReader.h"

namespace torivela {

class PcmWaveReader : public WaveReader {
public:
    bool Seek(uint32_t pcmOffset) override;
    uint32_t Read(uint8_t* dst, uint32_t count) override;
    uint32_t GetDataSize() const override { return dataSize; }
    // Accepts a "fmt " chunk of 16 or 18 bytes with a playable PCM format,
    // followed by an optional "fact" chunk and the "data" chunk.
    bool Open(FileStream& stream) override;
    uint32_t ReadAll(uint8_t* dst) override;

private:
    uint32_t dataStart = 0;
    uint32_t dataSize = 0;
    uint32_t position = 0; // next PCM byte to hand out
};

} // namespace torivela
