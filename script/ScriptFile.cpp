// Program files come from a pack entry or a plain file, through FileStream.
#include "script/ScriptFile.h"

#include "resource/FileStream.h"

#include <string>

namespace torivela {

std::optional<std::vector<uint8_t>> ReadScriptFile(PackArchive* archive, std::string_view name) {
    FileStream stream;
    const std::string path(name);
    const bool opened = archive ? stream.OpenInPack(*archive, path) : stream.Open(path, false);
    if (!opened || stream.Size() > ScriptMaxFileSize) return std::nullopt;
    std::vector<uint8_t> bytes(stream.Size());
    bytes.resize(stream.Read(bytes.data(), stream.Size()));
    return bytes;
}

} // namespace torivela
