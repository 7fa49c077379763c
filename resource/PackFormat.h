// The pack file layout: a 16-byte header whose last four bytes count the
// entries, then the entry table of 48-byte entries (the last one an end mark),
// then the entries' data. All integers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torivela {

inline constexpr uint32_t PackHeaderSize = 16;
inline constexpr uint32_t PackCountOffset = 12;
inline constexpr uint32_t PackEntrySize = 48;
inline constexpr uint32_t PackNameSize = 35;
inline constexpr uint32_t PackMaxNameLength = PackNameSize - 1;

enum class PackMethod : uint8_t { Stored = 0, Lzss = 1, LzssHuffman = 2 };

struct PackEntry {
    std::array<char, PackNameSize> name{}; // zero-terminated unless malformed
    uint8_t method = 0;
    uint32_t dataOffset = 0;
    uint32_t symbolCount = 0;   // method 2: LZSS-stream bytes in the Huffman stage
    uint32_t decodedLength = 0; // methods 1 and 2

    // The name up to its terminator (all 35 bytes when it has none).
    std::string_view Name() const;
    bool NameTerminated() const;
    bool MethodKnown() const { return method <= static_cast<uint8_t>(PackMethod::LzssHuffman); }
};

uint32_t ReadLittle32(const uint8_t* bytes);
void WriteLittle32(uint8_t* bytes, uint32_t value);

PackEntry ParseEntry(const uint8_t* bytes);
void SerializeEntry(const PackEntry& entry, uint8_t* bytes);

// True when a compressed entry's decoded length is one its data can produce and
// the reader may allocate. Decoding stops once that length is filled, so the
// decoded length bounds both the block and the work:
//  - an LZSS stream yields at most 9 bytes per stream byte (a 2-byte match
//    copies at most 18), so method 1 decodes to at most 9 x its stored length;
//  - method 2 decodes its symbol count through the same LZSS stage, so at most
//    9 x that count. The count itself is not bounded by the stored bytes: a
//    one-leaf tree codes any number of symbols in no bits (a long run of one
//    byte value is coded that way), and bits past the end read as ones;
//  - no entry decodes to more than MaxDecodedEntryLength, far beyond any
//    picture, sound or script, so a forged length cannot claim gigabytes.
bool CompressedLengthsPlausible(const PackEntry& entry, uint32_t storedLength);

inline constexpr uint64_t LzssMaxExpansion = 9;
inline constexpr uint32_t MaxDecodedEntryLength = 256u << 20;

} // namespace torivela
