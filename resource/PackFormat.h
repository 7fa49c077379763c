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

// True when a compressed entry's lengths are within what its stored bytes can
// produce, so decoding it never allocates or loops beyond a fixed multiple of
// the data actually present:
//  - an LZSS stream yields at most 9 bytes per stream byte (a 2-byte match
//    copies at most 18), so the decoded length may be at most 9 x its length;
//  - the Huffman stage spends at least one bit per symbol (a tree of two or
//    more leaves), so it yields at most 8 symbols per stored byte.
// A single-leaf tree could code more symbols in no bits, but no encoder writes
// such a stream beyond a couple of bytes, so the bound refuses it.
bool CompressedLengthsPlausible(const PackEntry& entry, uint32_t storedLength);

inline constexpr uint64_t LzssMaxExpansion = 9;
inline constexpr uint64_t HuffmanMaxSymbolsPerByte = 8;

} // namespace torivela
