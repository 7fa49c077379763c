// Hand-made pack files for the resource tests, including malformed ones: the
// table is written exactly as given, whatever it claims.
#pragma once

#include "resource/PackFormat.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace torivela::test {

struct RawEntry {
    std::string name; // copied as is, at most 35 bytes
    uint8_t method = 0;
    uint32_t offset = 0;
    uint32_t symbolCount = 0;
    uint32_t decodedLength = 0;
};

// Header (count = entries.size() unless `count` says otherwise), the table,
// then `data`, then zero padding up to `totalSize` when that is larger.
inline std::vector<uint8_t> RawPack(const std::vector<RawEntry>& entries,
                                    const std::vector<uint8_t>& data = {}, size_t totalSize = 0,
                                    std::optional<uint32_t> count = std::nullopt) {
    std::vector<uint8_t> bytes(PackHeaderSize + entries.size() * PackEntrySize);
    WriteLittle32(&bytes[PackCountOffset], count.value_or(static_cast<uint32_t>(entries.size())));
    for (size_t i = 0; i < entries.size(); ++i) {
        PackEntry e;
        std::memcpy(e.name.data(), entries[i].name.data(),
                    std::min<size_t>(entries[i].name.size(), PackNameSize));
        e.method = entries[i].method;
        e.dataOffset = entries[i].offset;
        e.symbolCount = entries[i].symbolCount;
        e.decodedLength = entries[i].decodedLength;
        SerializeEntry(e, &bytes[PackHeaderSize + i * PackEntrySize]);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (bytes.size() < totalSize) bytes.resize(totalSize);
    return bytes;
}

// Offset of the first data byte after a table of `entryCount` entries.
inline uint32_t DataStart(size_t entryCount) {
    return static_cast<uint32_t>(PackHeaderSize + entryCount * PackEntrySize);
}

} // namespace torivela::test
