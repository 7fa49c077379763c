// PackWriter: builds a pack file from named entries, each stored plain or
// compressed, in the order they were added.
#pragma once

#include "resource/PackFormat.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

enum class PackMethodChoice { Stored, Lzss, LzssHuffman, Best };

// One entry as it goes into the file: its table fields and its stored bytes.
struct EncodedEntry {
    std::string name; // upper case
    PackMethod method = PackMethod::Stored;
    uint32_t symbolCount = 0;
    uint32_t decodedLength = 0;
    std::vector<uint8_t> stored;
};

// Codes `data` by `choice`. Best keeps the smallest of the three forms,
// preferring the simpler method on a tie. Every compressed form is checked
// before it is kept: its lengths must be ones the pack reader accepts and it
// must decode back to exactly `data`; a form that fails is replaced by the
// stored one, so a written pack always reads back what was put in.
EncodedEntry EncodeEntry(std::string name, std::span<const uint8_t> data, PackMethodChoice choice);

class PackWriter {
public:
    // Adds an entry under the upper-cased `name`. Returns an error text, empty
    // on success: a name that is empty, holds a zero byte, is longer than 34
    // bytes or repeats an earlier one is refused, and so is a pack that would
    // outgrow 32-bit offsets.
    std::string Add(std::string_view name, std::span<const uint8_t> data, PackMethodChoice choice);
    std::string Add(EncodedEntry entry);

    const std::vector<EncodedEntry>& Entries() const { return entries; }
    // The whole pack file: zero header with the count, table, end mark, data.
    std::vector<uint8_t> Bytes() const;
    // Writes the pack file; false when it cannot be written.
    bool Write(const std::filesystem::path& path) const;

private:
    uint64_t TableEnd() const;

    std::vector<EncodedEntry> entries;
    uint64_t dataBytes = 0;
};

// The error text for a name that cannot be an entry name, empty when it can.
std::string CheckEntryName(std::string_view upperName);

} // namespace torivela
