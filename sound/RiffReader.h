// Reading the RIFF WAVE layout the game's sound files follow: the "RIFF" /
// "WAVE" header, the "fmt " chunk header, an optional "fact" chunk and the
// "data" chunk, keeping count of the offset reached in the stream.
#pragma once

#include <cstdint>
#include <optional>

namespace torivela {

class FileStream;

struct DataChunk {
    uint32_t start = 0; // offset of the first data byte from the stream's start
    uint32_t size = 0;
};

class RiffReader {
public:
    // Starts at the beginning of `stream`.
    explicit RiffReader(FileStream& stream);

    // "RIFF", a length, "WAVE", then the "fmt " chunk header; the result is
    // the format chunk's length.
    std::optional<uint32_t> ReadFormatHeader();
    // Exactly `count` bytes, or false.
    bool ReadBytes(void* dst, uint32_t count);
    // After the format chunk: an optional "fact" chunk, then the "data" chunk
    // header. A data chunk running past the stream's end is cut to what is there.
    std::optional<DataChunk> ReadDataHeader();

    uint32_t Offset() const { return offset; }

private:
    struct ChunkHeader {
        char tag[4];
        uint32_t length;
    };
    std::optional<ChunkHeader> ReadChunkHeader();

    FileStream& stream;
    uint32_t offset = 0;
};

uint16_t LoadLe16(const uint8_t* p);
uint32_t LoadLe32(const uint8_t* p);

} // namespace torivela
