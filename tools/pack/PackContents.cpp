// Listing and reading archive entries for `tvtool pack`.
#include "tools/pack/PackContents.h"

#include "resource/FileStream.h"

#include <algorithm>
#include <filesystem>

namespace torivela::tools {

namespace {

// Turns an archive into a uniform list of entries and fetches the decoded bytes of one entry.
// ListEntries fills the list from the pack's table or, in directory mode, from the files on disk;
// just the table rows carry an index. ReadListed uses that index when it is there and otherwise
// falls back to ReadNamed, which looks the entry up by name.
std::string MethodName(uint8_t method) {
    switch (method) {
    case 0:
        return "stored";
    case 1:
        return "lzss";
    case 2:
        return "huffman";
    default:
        return std::to_string(method);
    }
}

std::vector<ListedEntry> ListDirectory(const std::string& path) {
    std::vector<ListedEntry> listed;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(path, error)) {
        if (!item.is_regular_file(error)) continue;
        auto size = static_cast<uint32_t>(item.file_size(error));
        listed.push_back({item.path().filename().string(), "stored", size, size, std::nullopt});
    }
    // Directory iteration has no specified order, so the sort keeps the listing the same from run
    // to run.
    std::sort(listed.begin(), listed.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
    return listed;
}

} // namespace

std::vector<ListedEntry> ListEntries(const PackArchive& pack) {
    if (pack.Mode() == PackMode::Directory) return ListDirectory(pack.Path());
    std::vector<ListedEntry> listed;
    auto entries = pack.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        auto stored = pack.StoredLength(i);
        bool plain = e.method == static_cast<uint8_t>(PackMethod::Stored);
        // A stored entry decodes to itself, so its stored length serves for both, including when
        // that is nothing. Other methods take the length from the table, which is known even if
        // the data lies outside the file.
        std::optional<uint32_t> decoded = plain ? stored : std::optional(e.decodedLength);
        listed.push_back({std::string(e.Name()), MethodName(e.method), stored, decoded, i});
    }
    return listed;
}

std::optional<std::vector<uint8_t>> ReadListed(PackArchive& pack, const ListedEntry& entry) {
    // Reading by index gets exactly the listed row, even if two rows share a name.
    if (!entry.index) return ReadNamed(pack, entry.name);
    Block block;
    uint32_t length = pack.ReadEntryAt(*entry.index, block);
    if (!block) return std::nullopt;
    return std::vector<uint8_t>(block.get(), block.get() + length);
}

std::optional<std::vector<uint8_t>> ReadNamed(PackArchive& pack, const std::string& name) {
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return std::nullopt;
    std::vector<uint8_t> bytes(stream.Size());
    // Read may return fewer bytes than asked for, so the loop goes on until the buffer is full. A
    // zero before that fails the whole read rather than returning a partly filled buffer; an empty
    // entry skips the loop and gives an empty vector.
    size_t done = 0;
    while (done < bytes.size()) {
        uint32_t got = stream.Read(bytes.data() + done, static_cast<uint32_t>(bytes.size() - done));
        if (got == 0) return std::nullopt;
        done += got;
    }
    return bytes;
}

} // namespace torivela::tools
