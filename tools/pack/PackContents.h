// What `tvtool pack` reads from an archive in either mode: the list of its
// entries and each entry's decoded bytes.
#pragma once

#include "resource/PackArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torivela::tools {

struct ListedEntry {
    std::string name;
    std::string method;                  // stored, lzss, huffman or the method number
    std::optional<uint32_t> storedBytes; // nothing when the data lies outside the file
    std::optional<uint32_t> decodedBytes;
    std::optional<size_t> index; // pack mode: the table index
};

// The entries of an open archive: the table in pack mode, the regular files
// sorted by name in directory mode.
std::vector<ListedEntry> ListEntries(const PackArchive& pack);

// The decoded bytes of a listed entry, or of the entry a name finds the way
// the game looks it up; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadListed(PackArchive& pack, const ListedEntry& entry);
std::optional<std::vector<uint8_t>> ReadNamed(PackArchive& pack, const std::string& name);

} // namespace torivela::tools
