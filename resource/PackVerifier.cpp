// Pack verification. The table is checked from the raw file bytes, so a table
// the game would refuse can still be described; each entry is then decoded
// through PackArchive, as the game reads it.
#include "resource/PackVerifier.h"

#include "resource/HuffmanDecoder.h"
#include "resource/PackArchive.h"
#include "resource/PackFormat.h"
#include "resource/ShiftJisCase.h"

#include <span>

namespace torivela {

namespace {

// How many bytes an LZSS stream produces when decoded without a capacity
// limit; `next` yields the stream's bytes and returns false at its end. Counting
// stops once past `limit`, so a huge symbol count costs no more than that.
template <typename NextByte> uint64_t LzssProducedLength(NextByte next, uint64_t limit) {
    uint64_t produced = 0;
    uint32_t flags = 0;
    uint8_t c = 0;
    // Reaching `limit` exactly does not stop the loop, so surplus output is noticed. The last item
    // can carry the result 1 to 18 bytes past `limit`.
    while (produced <= limit) {
        flags >>= 1;
        // The ones put in bits 8 to 15 count the flags: bit 8 stays set for seven shifts and is
        // clear after the eighth, when a new flag byte is due. Starting from 0 forces a read at
        // once.
        if (!(flags & 0x100)) {
            if (!next(c)) break;
            flags = c | 0xFF00u;
        }
        // A set flag is one literal byte, a clear one a two-byte match. Flag byte 01, a literal
        // and a match whose second byte is 00 produce 1 + 3 = 4 bytes.
        if (flags & 1) {
            if (!next(c)) break;
            ++produced;
        } else {
            uint8_t b1 = 0;
            if (!next(c) || !next(b1)) break;
            // Only the low four bits of the second byte hold the length: 0x25 gives 5 + 3 = 8. The
            // other bits do not affect the count.
            produced += (b1 & 15) + 3;
        }
    }
    return produced;
}

class Verifier {
public:
    Verifier(const std::string& path, std::vector<uint8_t> bytes)
        : path(path), bytes(std::move(bytes)) {}

    std::vector<std::string> Run() {
        if (bytes.size() < PackHeaderSize) {
            problems.push_back("file of " + std::to_string(bytes.size()) +
                               " bytes is shorter than the 16-byte header");
            return problems;
        }
        uint32_t count = ReadLittle32(&bytes[PackCountOffset]);
        // Kept in 64 bits, since a count read from the file can push the table's end past 4 GB.
        tableEnd = PackHeaderSize + uint64_t{count} * PackEntrySize;
        if (count == 0)
            problems.push_back("entry count is 0");
        else if (tableEnd > bytes.size())
            problems.push_back("entry count " + std::to_string(count) +
                               " does not fit in a file of " + std::to_string(bytes.size()) +
                               " bytes");
        // Parsing below indexes `bytes` by `count`, so it must not start unless the whole table
        // lies in the file.
        if (!problems.empty()) return problems;

        for (uint32_t i = 0; i < count; ++i)
            entries.push_back(ParseEntry(&bytes[PackHeaderSize + i * PackEntrySize]));
        // All offsets are judged before any data, because an entry's data ends at the next entry's
        // offset. The end mark is included here for the last entry's sake, but has no name or data
        // to check.
        std::vector<bool> offsetSound(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            offsetSound[i] = CheckOffset(i);
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            CheckNameAndMethod(i);
        // An entry's data is checked when both of its ends are sound.
        PackArchive archive(path);
        // An unknown method was already reported by CheckNameAndMethod, so such an entry is passed
        // over here.
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            if (offsetSound[i] && offsetSound[i + 1] && entries[i].MethodKnown())
                CheckData(archive, i);
        return problems;
    }

private:
    std::string Label(size_t i) const {
        if (i + 1 == entries.size()) return "end mark";
        return "entry " + std::to_string(i) + " (" + std::string(entries[i].Name()) + ")";
    }

    void Problem(size_t i, const std::string& what) { problems.push_back(Label(i) + ": " + what); }

    // True when the offset lies, in order, between the table's end and the file's.
    bool CheckOffset(size_t i) {
        uint32_t offset = entries[i].dataOffset;
        std::string at = "data offset " + std::to_string(offset);
        // The first failing test gives the only report. Offsets equal to the previous one or to
        // the file size are accepted, as empty entries and the end mark need them.
        if (offset < tableEnd)
            Problem(i, at + " lies inside the header or table");
        else if (offset > bytes.size())
            Problem(i, at + " is past the end of the file (" + std::to_string(bytes.size()) +
                           " bytes)");
        else if (i > 0 && offset < entries[i - 1].dataOffset)
            Problem(i, at + " is below the previous entry's " +
                           std::to_string(entries[i - 1].dataOffset));
        else
            return true;
        return false;
    }

    void CheckNameAndMethod(size_t i) {
        const PackEntry& entry = entries[i];
        if (!entry.NameTerminated())
            Problem(i, "name is not zero-terminated");
        else if (ShiftJisToUpper(entry.Name()) != entry.Name())
            Problem(i, "name is not upper case");
        // Only the earliest entry of the same name is reported. Find returns that first one, so
        // this entry is hidden from it.
        for (size_t j = 0; j < i; ++j) {
            if (entries[j].Name() == entry.Name()) {
                Problem(i, "duplicate of entry " + std::to_string(j));
                break;
            }
        }
        if (!entry.MethodKnown()) Problem(i, "unknown method " + std::to_string(entry.method));
    }

    void CheckData(PackArchive& archive, size_t i) {
        const PackEntry& entry = entries[i];
        // Run calls this only when both offsets passed CheckOffset, so the difference cannot wrap
        // and the span stays inside `bytes`.
        uint32_t storedLength = entries[i + 1].dataOffset - entry.dataOffset;
        std::span<const uint8_t> stored(bytes.data() + entry.dataOffset, storedLength);
        if (entry.method != static_cast<uint8_t>(PackMethod::Stored)) {
            // This comes before CheckStream because it caps the decoded length, and with it the
            // counting work, at MaxDecodedEntryLength.
            if (!CompressedLengthsPlausible(entry, storedLength)) {
                Problem(i, "decoded length " + std::to_string(entry.decodedLength) +
                               " (symbol count " + std::to_string(entry.symbolCount) +
                               ") is implausible for " + std::to_string(storedLength) +
                               " stored bytes");
                return;
            }
            // A stream already reported is not read again, so an entry gets at most one problem
            // from its data.
            if (!CheckStream(i, stored)) return;
        }
        Block block;
        archive.ReadEntryAt(i, block);
        // The block is tested, not the returned length: an empty entry has length 0 but still gets
        // a block. If the archive itself failed to open, each entry that gets this far is reported
        // here.
        if (!block) Problem(i, "cannot be read");
    }

    // True when the compressed stream produces exactly the decoded length.
    bool CheckStream(size_t i, std::span<const uint8_t> stored) {
        const PackEntry& entry = entries[i];
        uint64_t produced = 0;
        if (entry.method == static_cast<uint8_t>(PackMethod::Lzss)) {
            // `pos` lives outside the lambda and is captured by reference, so it advances from one
            // call to the next.
            size_t pos = 0;
            produced = LzssProducedLength([&](uint8_t& c) {
                if (pos >= stored.size()) return false;
                c = stored[pos++];
                return true;
            }, entry.decodedLength);
        } else {
            HuffmanDecoder huffman(stored.data(), static_cast<uint32_t>(stored.size()),
                                   entry.symbolCount);
            // The tree is checked before any symbol is requested, so a bad tree is reported as
            // such and not as a wrong length.
            if (huffman.Malformed()) {
                Problem(i, "Huffman tree is malformed");
                return false;
            }
            produced = LzssProducedLength([&](uint8_t& c) { return huffman.NextSymbol(c); },
                                          entry.decodedLength);
        }
        if (produced == entry.decodedLength) return true;
        // For a surplus, `produced` is where counting stopped, not the stream's full output.
        Problem(i, "stream decodes to " + std::to_string(produced) + " bytes, " +
                       (produced < entry.decodedLength ? "short of" : "more than") +
                       " its decoded length " + std::to_string(entry.decodedLength));
        return false;
    }

    std::string path;
    std::vector<uint8_t> bytes;
    uint64_t tableEnd = 0;
    // Includes the end mark as its last element, which is why the loops over real entries run
    // while i + 1 < size().
    std::vector<PackEntry> entries;
    std::vector<std::string> problems;
};

} // namespace

std::vector<std::string> VerifyPack(const std::string& path) {
    FileStream in;
    if (!in.Open(path, false)) return {"cannot open the pack file"};
    // The whole file is held in memory for the table and stream checks, while Verifier opens the
    // path again through PackArchive. An empty result means no problem was found.
    std::vector<uint8_t> bytes(in.Size());
    if (in.Read(bytes.data(), in.Size()) != in.Size()) return {"cannot read the pack file"};
    return Verifier(path, std::move(bytes)).Run();
}

} // namespace torivela
