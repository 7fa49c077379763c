// Reading and writing pack table entries, and the plausibility bound of
// compressed entries.
#include "resource/PackFormat.h"

#include <algorithm>
#include <cstring>

namespace torivela {

std::string_view PackEntry::Name() const {
    // Without a zero, find returns end() and the view covers the whole array. The view points into
    // this entry and must not outlive it.
    const char* end = std::find(name.begin(), name.end(), '\0');
    return {name.data(), static_cast<size_t>(end - name.data())};
}

bool PackEntry::NameTerminated() const {
    return std::find(name.begin(), name.end(), '\0') != name.end();
}

uint32_t ReadLittle32(const uint8_t* bytes) {
    // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would reach
    // the sign bit. Bytes 10 27 00 00 give 0x2710, or 10000.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

void WriteLittle32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

PackEntry ParseEntry(const uint8_t* bytes) {
    PackEntry entry;
    // Fields are copied one by one, so the 48-byte layout does not depend on struct padding or the
    // machine's byte order. SerializeEntry must keep the same offsets.
    std::memcpy(entry.name.data(), bytes, PackNameSize);
    entry.method = bytes[35];
    entry.dataOffset = ReadLittle32(bytes + 36);
    entry.symbolCount = ReadLittle32(bytes + 40);
    entry.decodedLength = ReadLittle32(bytes + 44);
    return entry;
}

void SerializeEntry(const PackEntry& entry, uint8_t* bytes) {
    std::memcpy(bytes, entry.name.data(), PackNameSize);
    bytes[35] = entry.method;
    WriteLittle32(bytes + 36, entry.dataOffset);
    WriteLittle32(bytes + 40, entry.symbolCount);
    WriteLittle32(bytes + 44, entry.decodedLength);
}

bool CompressedLengthsPlausible(const PackEntry& entry, uint32_t storedLength) {
    if (entry.decodedLength > MaxDecodedEntryLength) return false;
    uint64_t streamLength = entry.method == static_cast<uint8_t>(PackMethod::LzssHuffman)
                                ? entry.symbolCount
                                : storedLength;
    // The product is 64-bit, so a huge symbol count cannot wrap. 100 stream bytes allow up to 900
    // decoded bytes.
    return entry.decodedLength <= LzssMaxExpansion * streamLength;
}

} // namespace torivela
