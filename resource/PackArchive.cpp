// PackArchive: directory mode, pack mode, name lookup and entry reading.
#include "resource/PackArchive.h"

#include "resource/LzssCodec.h"
#include "resource/ShiftJisCase.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace torivela {

namespace {

// Names are C strings: anything after an embedded zero is not part of them.
std::string_view CStringPrefix(std::string_view text) {
    // Without a zero, find gives npos, which min turns into the full length.
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// A directory-mode name must name a file directly inside the directory.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

} // namespace

PackArchive::PackArchive() = default;

PackArchive::PackArchive(const std::string& name) {
    Open(name);
}

PackArchive::~PackArchive() = default;

bool PackArchive::Open(const std::string& name) {
    // Everything from an earlier Open is dropped first, so after a failed one `entries` is empty
    // and IsOpen is false, even though `mode` already says Pack.
    lzss.reset();
    lzssHuffman.reset();
    file.reset();
    entries.clear();
    path.clear();
    folderNames.reset();

    std::error_code error;
    // With the error_code overload a path that is missing or cannot be examined counts as no
    // directory instead of throwing.
    if (std::filesystem::is_directory(name, error)) {
        mode = PackMode::Directory;
        path = name;
        folderNames = std::make_unique<FolderNames>(name);
        return true;
    }
    mode = PackMode::Pack;
    return OpenPackFile(name);
}

bool PackArchive::OpenPackFile(const std::string& name) {
    auto stream = std::make_unique<FileStream>();
    if (!stream->Open(name, false)) return false;
    uint8_t header[PackHeaderSize];
    if (stream->Read(header, PackHeaderSize) != PackHeaderSize) return false;
    uint32_t count = ReadLittle32(header + PackCountOffset);
    // The table must fit in the file, which also bounds what it may allocate.
    uint64_t tableBytes = uint64_t{count} * PackEntrySize;
    // The product needs 64 bits: a count of 0x10000000 times 48 would wrap to 0 in 32 bits and
    // pass this test.
    if (count == 0 || PackHeaderSize + tableBytes > stream->Size()) return false;
    std::vector<uint8_t> table(tableBytes);
    if (stream->Read(table.data(), static_cast<uint32_t>(tableBytes)) != tableBytes) return false;

    // Members are filled only after the last check that can return false, because IsOpen takes a
    // non-empty `entries` as success.
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(ParseEntry(&table[i * PackEntrySize]));
    file = std::move(stream);
    lzss = std::make_unique<LzssCodec>();
    lzssHuffman = std::make_unique<LzssHuffmanCodec>();
    path = name;
    return true;
}

std::span<const PackEntry> PackArchive::Entries() const {
    // Without this test size() - 1 would wrap on an empty table. A table holding just the end mark
    // gives an empty span, yet the archive counts as open.
    if (entries.empty()) return {};
    return std::span(entries).first(entries.size() - 1);
}

template <typename Accept>
std::optional<size_t> PackArchive::Lookup(std::string_view name, Accept accept) const {
    name = CStringPrefix(name);
    // 34 bytes and the zero fill the 35-byte name field, so the comparison below stays inside it
    // as long as upper-casing keeps the length.
    if (name.size() > PackMaxNameLength) return std::nullopt;
    // Only the requested name is converted; entry names are compared as stored.
    std::string upper = ShiftJisToUpper(name);
    auto lookable = Entries();
    for (size_t i = 0; i < lookable.size(); ++i) {
        // Compare through the terminating zero, which also keeps an entry
        // name without a terminator from ever matching.
        if (std::memcmp(lookable[i].name.data(), upper.c_str(), upper.size() + 1) == 0 &&
            accept(lookable[i]))
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> PackArchive::Find(std::string_view name) const {
    return Lookup(name, [](const PackEntry&) { return true; });
}

std::optional<uint32_t> PackArchive::StoredLength(size_t index) const {
    // Written as index + 1 so that an empty table cannot wrap. The end mark has no successor and
    // therefore no length.
    if (index + 1 >= entries.size()) return std::nullopt;
    uint32_t begin = entries[index].dataOffset;
    uint32_t end = entries[index + 1].dataOffset;
    // An entry ends where the next begins: offsets 1000 and 1450 give 450 bytes. With begin <= end
    // <= file size the subtraction cannot wrap; equal offsets are an empty entry.
    if (end < begin || end > file->Size()) return std::nullopt;
    return end - begin;
}

uint32_t PackArchive::ReadEntry(std::string_view name, Block& block) {
    block.reset();
    if (mode != PackMode::Pack) return 0;
    // Entries of unknown method are skipped, so a later entry of the same name can still be read.
    // Find would stop at the first one.
    auto index = Lookup(name, [](const PackEntry& entry) { return entry.MethodKnown(); });
    return index ? ReadEntryAt(*index, block) : 0;
}

uint32_t PackArchive::ReadEntryAt(size_t index, Block& block) {
    block.reset();
    if (index >= Entries().size()) return 0;
    const PackEntry& entry = entries[index];
    auto storedLength = StoredLength(index);
    if (!entry.MethodKnown() || !storedLength) return 0;
    bool stored = entry.method == static_cast<uint8_t>(PackMethod::Stored);
    // A stored entry's length comes from the offsets alone, so its decodedLength is neither
    // checked nor used.
    if (!stored && !CompressedLengthsPlausible(entry, *storedLength)) return 0;

    // Left uninitialised: the read fills it (make_unique_for_overwrite, which
    // not every standard library has yet).
    Block data(new uint8_t[*storedLength]);
    // The file position is shared with OpenEntryHandle and earlier reads, so each read seeks
    // first. The position and the codecs are members, which means reads on one archive must not
    // overlap.
    file->Seek(static_cast<int32_t>(entry.dataOffset), SeekOrigin::Start);
    if (file->Read(data.get(), *storedLength) != *storedLength) return 0;
    if (stored) {
        block = std::move(data);
        return *storedLength;
    }
    block = Decode(entry, data.get(), *storedLength);
    // This is the table's length, not a count reported by the codec.
    return entry.decodedLength;
}

Block PackArchive::Decode(const PackEntry& entry, const uint8_t* stored, uint32_t storedLength) {
    Block decoded;
    // ReadEntryAt handles stored entries itself and refuses unknown methods, so the else branch
    // means LzssHuffman.
    if (entry.method == static_cast<uint8_t>(PackMethod::Lzss)) {
        lzss->BeginDecode(stored, storedLength, entry.decodedLength);
        decoded = lzss->Decode();
        lzss->Finish();
    } else {
        lzssHuffman->BeginDecode(stored, storedLength, entry.decodedLength);
        decoded = lzssHuffman->DecodeHuffman(entry.symbolCount);
        lzssHuffman->Finish();
    }
    // An empty entry is still an entry: it gets a block, just an empty one.
    if (!decoded) decoded = std::make_unique<uint8_t[]>(0);
    return decoded;
}

uint32_t PackArchive::OpenEntryHandle(std::string_view name, FileHandle& handle) {
    handle = NoFileHandle;
    if (mode == PackMode::Directory) return OpenDirectoryFile(name, handle);
    if (mode != PackMode::Pack) return 0;
    auto index = Find(name);
    // The handle exposes the file's raw bytes, so compressed entries are refused. The first entry
    // of that name decides, even if a later duplicate is stored.
    if (!index || entries[*index].method != static_cast<uint8_t>(PackMethod::Stored)) return 0;
    auto storedLength = StoredLength(*index);
    if (!storedLength) return 0;
    file->Seek(static_cast<int32_t>(entries[*index].dataOffset), SeekOrigin::Start);
    handle = file->Handle();
    // An empty entry also returns 0; only `handle` tells it from a failure. The next read or open
    // on this archive moves the shared position.
    return *storedLength;
}

uint32_t PackArchive::OpenDirectoryFile(std::string_view name, FileHandle& handle) {
    name = CStringPrefix(name);
    if (!IsPlainFileName(name)) return 0;
    uint32_t length = 0;
    handle = OpenFileHandle((std::filesystem::path(path) / name).string(), false, length);
    if (handle != NoFileHandle) return length;
    auto actual = folderNames->Find(name);
    // An identical spelling means the file is there but could not be opened above, so a second try
    // is skipped.
    if (!actual || *actual == name) return 0;
    handle = OpenFileHandle((std::filesystem::path(path) / *actual).string(), false, length);
    return handle == NoFileHandle ? 0 : length;
}

} // namespace torivela
