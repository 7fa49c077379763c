// PackArchive: the named entries of a pack file, or the files of a directory
// that stands in for one. Streams open entries through FileStream::OpenInPack.
#pragma once

#include "resource/FileStream.h"
#include "resource/FolderNames.h"
#include "resource/PackFormat.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

class LzssCodec;
class LzssHuffmanCodec;

enum class PackMode { Closed = 0, Directory = 1, Pack = 2 };

class PackArchive {
public:
    PackArchive();
    // Opens `name`; an archive that fails to open simply finds nothing.
    explicit PackArchive(const std::string& name);
    virtual ~PackArchive();
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    // A directory of that name serves its files; otherwise the pack file is read.
    bool Open(const std::string& name);

    // The whole entry in memory (decoded when compressed); the result is its
    // length. No block when nothing readable of that name exists.
    uint32_t ReadEntry(std::string_view name, Block& block);
    // A stored entry's data through a file handle placed at its first byte; the
    // result is its length. In pack mode the handle is the pack's own and must
    // stay open; in directory mode it is a new file the caller closes. In
    // directory mode letter case does not matter: the exact name is tried
    // first, then the folder's file whose name differs only in case.
    uint32_t OpenEntryHandle(std::string_view name, FileHandle& handle);

    PackMode Mode() const { return mode; }
    // The archive whose names are looked up before this one's (a translation
    // overlay, see OverlaidPack), or none.
    virtual PackArchive* Overlay() const { return nullptr; }
    const std::string& Path() const { return path; }
    // Pack mode with a table, or directory mode.
    bool IsOpen() const { return mode == PackMode::Directory || !entries.empty(); }

    // Pack mode: the entries that can be looked up (the end mark excluded).
    std::span<const PackEntry> Entries() const;
    // The first entry whose name matches, whatever its method.
    std::optional<size_t> Find(std::string_view name) const;
    // The entry's stored length, or nothing when its data does not lie whole
    // inside the file.
    std::optional<uint32_t> StoredLength(size_t index) const;
    // Reads entry `index` like ReadEntry does.
    uint32_t ReadEntryAt(size_t index, Block& block);

private:
    // Index of the first lookable entry matching `name` for which `accept`
    // holds, or nothing.
    template <typename Accept>
    std::optional<size_t> Lookup(std::string_view name, Accept accept) const;
    bool OpenPackFile(const std::string& name);
    uint32_t OpenDirectoryFile(std::string_view name, FileHandle& handle);
    Block Decode(const PackEntry& entry, const uint8_t* stored, uint32_t storedLength);

    std::unique_ptr<LzssCodec> lzss;
    std::unique_ptr<LzssHuffmanCodec> lzssHuffman;
    std::unique_ptr<FileStream> file;
    std::vector<PackEntry> entries; // including the end mark
    PackMode mode = PackMode::Closed;
    std::string path;
    // Directory mode: names whose exact spelling is missing, found case-blind.
    std::unique_ptr<FolderNames> folderNames;
};

} // namespace torivela
