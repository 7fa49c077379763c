// The common interface of the wave readers: parse a RIFF WAVE header from a
// stream, report the PCM format handed out, and hand out PCM bytes whole or
// piece by piece with seeking.
#pragma once

#include "sound/WaveFormat.h"

#include <cstdint>

namespace torivela {

class FileStream;

class WaveReader {
public:
    virtual ~WaveReader() = default;

    // Positions the reader at a PCM byte offset of the decoded sound.
    virtual bool Seek(uint32_t pcmOffset) = 0;
    // Hands out up to `count` PCM bytes; the result is the number produced.
    virtual uint32_t Read(uint8_t* dst, uint32_t count) = 0;
    // Encoded and PCM bytes per decoding chunk (0 for readers without chunks).
    virtual uint32_t ChunkBytes() const { return 0; }
    virtual uint32_t ChunkPcmBytes() const { return 0; }
    // PCM bytes of the whole sound.
    virtual uint32_t GetDataSize() const = 0;
    // Parses the header; the stream must stay open as long as the reader.
    virtual bool Open(FileStream& stream) = 0;
    // Decodes the whole sound into `dst` (GetDataSize bytes); the result is
    // the number of bytes produced.
    virtual uint32_t ReadAll(uint8_t* dst) = 0;

    // The PCM format of the bytes handed out.
    const WaveFormat& Format() const { return format; }

protected:
    FileStream* stream = nullptr;
    WaveFormat format;
};

} // namespace torivela
