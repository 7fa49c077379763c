// libFuzzer target: name look-up through a language overlay in front of a
// base pack, each a folder or a pack file. The input lays out both:
//   byte 0: bit 0 base is a folder, bit 1 overlay is a folder, bit 2 no overlay;
//   then records [kind] [name length] [name] [data length, 2 bytes LE] [data]:
//     kind % 8 = 0-3: a file in the base, 4-6: in the overlay (in a pack file
//     stored, LZSS or LZSS+Huffman by kind), 7: the base pack file's raw bytes
//     (a forged pack); a record with no data (length 0) is also looked up.
// Every name given is then looked up as written, upper- and lower-cased, and
// read through; no look-up may reach a file outside the two folders.
#include "resource/FileStream.h"
#include "resource/OverlaidPack.h"
#include "resource/PackWriter.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace torivela;
namespace fs = std::filesystem;

constexpr std::string_view Secret = "outside the packs";

const fs::path& WorkDir() {
    static const fs::path dir = [] {
        char name[] = "/tmp/fuzz_overlay_XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkDir(), ec);
        });
        return fs::path(name);
    }();
    return dir;
}

// A file name a folder can hold (no separator, no NUL, not . or ..).
bool FolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

void WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Reads the whole entry; `secretFree` when no entry may hold the secret's text
// (a forged pack's compressed entry may decode to anything).
void ReadThrough(PackArchive& pack, const std::string& name, bool secretFree) {
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return;
    std::string bytes(stream.Size(), '\0');
    bytes.resize(stream.Read(bytes.data(), stream.Size()));
    if (secretFree && bytes.find(Secret) != std::string::npos) std::abort();
    stream.Seek(-1, SeekOrigin::End);
    uint8_t last = 0;
    stream.Read(&last, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path& dir = WorkDir();
    std::error_code ec;
    for (const char* name : {"Data.tpf", "Data.ja.tpf"})
        fs::remove_all(dir / name, ec);
    // Beside the packs: a look-up that climbs out of a folder would find it.
    WriteBytes(dir / "SECRET", {reinterpret_cast<const uint8_t*>(Secret.data()), Secret.size()});

    const bool baseFolder = data[0] & 1, overlayFolder = data[0] & 2, noOverlay = data[0] & 4;
    const fs::path base = dir / "Data.tpf", overlay = dir / "Data.ja.tpf";
    if (baseFolder) fs::create_directory(base);
    if (overlayFolder && !noOverlay) fs::create_directory(overlay);
    PackWriter baseWriter, overlayWriter;
    std::vector<uint8_t> forgedBase;
    bool forged = false;
    std::vector<std::string> names;

    std::span<const uint8_t> rest(data + 1, size - 1);
    while (rest.size() >= 2) {
        const uint8_t kind = rest[0] % 8, nameLength = rest[1];
        rest = rest.subspan(2);
        if (rest.size() < nameLength) break;
        std::string name(reinterpret_cast<const char*>(rest.data()), nameLength);
        rest = rest.subspan(nameLength);
        size_t dataLength = 0;
        if (rest.size() >= 2) {
            dataLength = std::min<size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
            rest = rest.subspan(2);
        }
        const std::span<const uint8_t> bytes = rest.subspan(0, dataLength);
        rest = rest.subspan(dataLength);
        const bool holdsSecret =
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
                .find(Secret) != std::string_view::npos;
        if (holdsSecret) continue; // the secret's text is only ever beside the packs
        if (kind == 7) {
            forgedBase.assign(bytes.begin(), bytes.end());
            forged = true;
            continue;
        }
        names.push_back(name);
        if (bytes.empty()) continue;
        const bool toOverlay = kind >= 4;
        if (toOverlay && noOverlay) continue;
        const bool folder = toOverlay ? overlayFolder : baseFolder;
        if (folder) {
            if (FolderName(name)) WriteBytes((toOverlay ? overlay : base) / name, bytes);
        } else {
            const auto method = static_cast<PackMethodChoice>(kind % 4 == 3 ? 0 : kind % 4);
            (toOverlay ? overlayWriter : baseWriter).Add(name, bytes, method);
        }
    }
    if (!baseFolder) {
        if (forged)
            WriteBytes(base, forgedBase);
        else
            baseWriter.Write(base);
    }
    if (!overlayFolder && !noOverlay) overlayWriter.Write(overlay);

    OverlaidPack pack(base.string(), OverlayPackPath(base.string(), "ja"));
    for (const std::string& name : names) {
        std::string upper = name, lower = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& n : {name, upper, lower})
            ReadThrough(pack, n, !forged);
        ReadThrough(pack, "../" + name, !forged);
    }
    for (const char* name : {"SECRET", "../SECRET", "./../SECRET", "Data.tpf/../SECRET"})
        ReadThrough(pack, name, !forged);
    return 0;
}
