// The reader of Microsoft ADPCM WAVE files (22.05 or 44.1 kHz, mono or
// stereo): hands out 16-bit PCM, decoding the whole file at once or chunk by
// chunk (two standard blocks each) for streaming with seeking.
#pragma once

#include "sound/WaveReader.h"

#include <vector>

namespace torivela {

class AdpcmWaveReader : public WaveReader {
public:
    // PCM offsets round up to whole samples.
    bool Seek(uint32_t pcmOffset) override;
    uint32_t Read(uint8_t* dst, uint32_t count) override;
    uint32_t ChunkBytes() const override { return chunkBytes; }
    uint32_t ChunkPcmBytes() const override { return chunkPcmBytes; }
    // The PCM size estimated from the chunk ratio.
    uint32_t GetDataSize() const override;
    bool Open(FileStream& stream) override;
    uint32_t ReadAll(uint8_t* dst) override;

    uint16_t SamplesPerBlock() const { return samplesPerBlock; }
    const std::vector<uint8_t>& Coefficients() const { return coefficients; }

private:
    // Decodes `chunkCount` chunks from chunk `first` into dst (room bytes);
    // the result is the PCM bytes produced.
    uint32_t DecodeChunks(uint32_t first, uint32_t chunkCount, uint8_t* dst, uint32_t room);
    // Decodes chunk `chunkIndex` into pcmChunk.
    void LoadChunk();

    WaveFormat fileFormat;
    std::vector<uint8_t> coefficients; // kept, not used: decoding uses the standard pairs
    uint32_t dataStart = 0;
    uint32_t dataSize = 0;
    uint8_t channels = 0;
    uint16_t samplesPerBlock = 0;
    uint32_t chunkBytes = 0;
    uint32_t chunkPcmBytes = 0;
    uint32_t chunkIndex = 0;
    uint32_t chunkOffset = 0;
    uint32_t chunkFill = 0;
    std::vector<uint8_t> pcmChunk;
    std::vector<uint8_t> adpcmChunks;
};

} // namespace torivela
