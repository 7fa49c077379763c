// Building pack files: choosing and checking each entry's coding, laying out
// the table and the data.
#include "resource/PackWriter.h"

#include "resource/FileStream.h"
#include "resource/HuffmanEncoder.h"
#include "resource/LzssCodec.h"
#include "resource/ShiftJisCase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace torivela {

namespace {

// The four-iterator std::equal also compares lengths, so a decoded result that is only a prefix of
// the data does not count as the same.
bool SameBytes(const std::vector<uint8_t>& a, std::span<const uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The candidate is kept only when the pack reader would accept its lengths and
// it decodes back to exactly the data.
std::optional<EncodedEntry> Checked(EncodedEntry entry, std::span<const uint8_t> data) {
    // Name and data offset stay at their defaults: the offset is not known until Bytes lays the
    // pack out.
    PackEntry fields;
    fields.method = static_cast<uint8_t>(entry.method);
    fields.symbolCount = entry.symbolCount;
    fields.decodedLength = entry.decodedLength;
    auto storedLength = static_cast<uint32_t>(entry.stored.size());
    if (!CompressedLengthsPlausible(fields, storedLength)) return std::nullopt;
    // Every method other than Lzss is decoded as LZSS plus Huffman here, so a Stored entry must
    // not be passed in.
    std::vector<uint8_t> decoded =
        entry.method == PackMethod::Lzss
            ? LzssDecode(entry.stored, entry.decodedLength)
            : LzssHuffmanDecode(entry.stored, entry.symbolCount, entry.decodedLength);
    if (!SameBytes(decoded, data)) return std::nullopt;
    return entry;
}

std::optional<EncodedEntry> LzssForm(const std::string& name, std::span<const uint8_t> data,
                                     const std::vector<uint8_t>& lzssStream) {
    // The symbol count is 0 because only the Huffman decoding takes one. The stream is copied, as
    // EncodeEntry may still need it for the Huffman form.
    EncodedEntry entry{name, PackMethod::Lzss, 0, static_cast<uint32_t>(data.size()),
                       lzssStream};
    return Checked(std::move(entry), data);
}

// The Huffman stage codes the same LZSS stream as the plain LZSS form.
std::optional<EncodedEntry> HuffmanForm(const std::string& name, std::span<const uint8_t> data,
                                        const std::vector<uint8_t>& lzssStream) {
    // The symbol count is the length of the LZSS stream, not of the data. If 1000 bytes shrink to
    // 600 by LZSS and to 500 by Huffman, the entry records 600 symbols, a decoded length of 1000
    // and 500 stored bytes.
    EncodedEntry entry{name, PackMethod::LzssHuffman, static_cast<uint32_t>(lzssStream.size()),
                       static_cast<uint32_t>(data.size()), HuffmanEncode(lzssStream)};
    return Checked(std::move(entry), data);
}

} // namespace

// The data length must fit in 32 bits, since it is narrowed without a check here; the Add overload
// that takes raw data tests it first. Starting from the stored form gives a candidate that fails
// its check something to fall back on.
EncodedEntry EncodeEntry(std::string name, std::span<const uint8_t> data, PackMethodChoice choice) {
    EncodedEntry best{name, PackMethod::Stored, 0, static_cast<uint32_t>(data.size()),
                      std::vector<uint8_t>(data.begin(), data.end())};
    // Later candidates replace the kept one only when strictly smaller, so a
    // tie keeps the simpler method.
    auto consider = [&best](std::optional<EncodedEntry> candidate, bool mustTake) {
        if (candidate && (mustTake || candidate->stored.size() < best.stored.size()))
            best = std::move(*candidate);
    };
    if (choice == PackMethodChoice::Stored) return best;
    const std::vector<uint8_t> lzssStream = LzssEncode(data);
    if (choice == PackMethodChoice::Lzss || choice == PackMethodChoice::Best)
        consider(LzssForm(name, data, lzssStream), choice == PackMethodChoice::Lzss);
    // Tried after LZSS, so under Best it has to beat the smaller of the stored and LZSS forms.
    if (choice == PackMethodChoice::LzssHuffman || choice == PackMethodChoice::Best)
        consider(HuffmanForm(name, data, lzssStream), choice == PackMethodChoice::LzssHuffman);
    return best;
}

std::string CheckEntryName(std::string_view upperName) {
    if (upperName.empty()) return "empty entry name";
    if (upperName.find('\0') != std::string_view::npos) return "entry name holds a zero byte";
    // The limit counts bytes, so a double-byte character uses two. It also bounds the memcpy of
    // the name in Bytes.
    if (upperName.size() > PackMaxNameLength)
        return "entry name longer than " + std::to_string(PackMaxNameLength) + " bytes";
    return {};
}

std::string PackWriter::Add(std::string_view name, std::span<const uint8_t> data,
                            PackMethodChoice choice) {
    // Upper-casing comes first so that the checks see the name exactly as it will be stored.
    std::string upper = ShiftJisToUpper(name);
    if (auto error = CheckEntryName(upper); !error.empty()) return error;
    if (data.size() > std::numeric_limits<uint32_t>::max()) return "entry too large";
    return Add(EncodeEntry(std::move(upper), data, choice));
}

// Every refusal returns before a member changes, so a failed Add leaves the pack as it was.
std::string PackWriter::Add(EncodedEntry entry) {
    if (auto error = CheckEntryName(entry.name); !error.empty()) return error;
    if (ShiftJisToUpper(entry.name) != entry.name) return "entry name not in upper case";
    // Comparing exact bytes is enough, because all names held here are already upper case.
    for (const auto& e : entries)
        if (e.name == entry.name) return "duplicate entry name";
    // TableEnd covers the present entries and the end mark, so one more slot is added for the new
    // entry. The sum is made in 64 bits, and the limit keeps the 32-bit offsets in Bytes from
    // wrapping.
    uint64_t fileSize = TableEnd() + PackEntrySize + dataBytes + entry.stored.size();
    if (fileSize > std::numeric_limits<uint32_t>::max()) return "pack would exceed 4 GiB";
    // The size must be read before the move below empties the entry.
    dataBytes += entry.stored.size();
    entries.push_back(std::move(entry));
    return {};
}

uint64_t PackWriter::TableEnd() const {
    // The extra slot is the end mark, which is there even when no entry has been added.
    return PackHeaderSize + uint64_t{PackEntrySize} * (entries.size() + 1);
}

std::vector<uint8_t> PackWriter::Bytes() const {
    // The vector starts zero-filled, so header bytes other than the count stay zero.
    std::vector<uint8_t> bytes(TableEnd());
    WriteLittle32(&bytes[PackCountOffset], static_cast<uint32_t>(entries.size() + 1));
    auto offset = static_cast<uint32_t>(TableEnd());
    // This pointer is valid only until the vector grows, so the whole table is written before any
    // data is appended.
    uint8_t* slot = &bytes[PackHeaderSize];
    for (const auto& e : entries) {
        PackEntry fields;
        std::memcpy(fields.name.data(), e.name.data(), e.name.size());
        fields.method = static_cast<uint8_t>(e.method);
        fields.dataOffset = offset;
        fields.symbolCount = e.symbolCount;
        fields.decodedLength = e.decodedLength;
        SerializeEntry(fields, slot);
        slot += PackEntrySize;
        // With the table ending at 1000 and stored sizes of 10 and 20, the entries get offsets
        // 1000 and 1010, and the end mark gets 1030.
        offset += static_cast<uint32_t>(e.stored.size());
    }
    // No stored length is set in any slot; it follows from the next slot's offset. The end mark
    // supplies that for the last entry, and its offset equals the file size.
    PackEntry endMark;
    endMark.dataOffset = offset;
    SerializeEntry(endMark, slot);
    for (const auto& e : entries)
        bytes.insert(bytes.end(), e.stored.begin(), e.stored.end());
    return bytes;
}

bool PackWriter::Write(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes = Bytes();
    FileStream out;
    if (!out.Open(path.string(), true)) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // Chunks are at most 1 MiB. A short write is continued from where it stopped, and only a
        // write of zero bytes counts as failure.
        auto chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1 << 20));
        uint32_t written = out.Write(bytes.data() + done, chunk);
        if (written == 0) return false;
        done += written;
    }
    return true;
}

} // namespace torivela
