// RIFF WAVE header reading.
#include "sound/RiffReader.h"

#include "resource/FileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace torivela {

// Walks a WAVE header front to back in one pass. ReadFormatHeader comes first, the caller then
// takes the format body with ReadBytes, and ReadDataHeader continues from there; offset counts the
// bytes passed, which is how the start of the sound data is known.
uint16_t LoadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LoadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

RiffReader::RiffReader(FileStream& stream) : stream(stream) {
    stream.Seek(0, SeekOrigin::Start);
}

bool RiffReader::ReadBytes(void* dst, uint32_t count) {
    // After a short read offset no longer matches the stream, so a failed reader cannot be
    // continued.
    if (stream.Read(dst, count) != count) return false;
    offset += count;
    return true;
}

std::optional<RiffReader::ChunkHeader> RiffReader::ReadChunkHeader() {
    uint8_t raw[8];
    if (!ReadBytes(raw, 8)) return std::nullopt;
    ChunkHeader header;
    std::memcpy(header.tag, raw, 4);
    header.length = LoadLe32(raw + 4);
    return header;
}

std::optional<uint32_t> RiffReader::ReadFormatHeader() {
    uint8_t riff[12];
    if (!ReadBytes(riff, 12)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    auto format = ReadChunkHeader();
    if (!format || std::memcmp(format->tag, "fmt ", 4) != 0) return std::nullopt;
    return format->length;
}

// With a 16-byte format body and no "fact" chunk the data starts at 12 + 8 + 16 + 8 = 44; a
// 1044-byte file claiming 5000 bytes yields 1000.
std::optional<DataChunk> RiffReader::ReadDataHeader() {
    auto header = ReadChunkHeader();
    if (!header) return std::nullopt;
    if (std::memcmp(header->tag, "fact", 4) == 0) {
        // Subtracting avoids the wrap that offset + length could have, and Seek takes a signed
        // distance.
        if (header->length > stream.Size() - offset || header->length > INT32_MAX)
            return std::nullopt;
        stream.Seek(static_cast<int32_t>(header->length), SeekOrigin::Current);
        offset += header->length;
        header = ReadChunkHeader();
        if (!header) return std::nullopt;
    }
    if (std::memcmp(header->tag, "data", 4) != 0) return std::nullopt;
    // A data chunk cut short by the end of the file plays what is there.
    return DataChunk{offset, std::min(header->length, stream.Size() - offset)};
}

} // namespace torivela
