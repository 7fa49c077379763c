// Program files come from a pack entry or a plain file.
#include "script/ScriptFile.h"

#include <fstream>
#include <iterator>
#include <string>

namespace torivela {

std::optional<std::vector<uint8_t>> ReadScriptFile(PackArchive* archive, std::string_view name) {
    if (archive) return std::nullopt; // packs are read once the pack reader is in place
    std::ifstream in(std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace torivela
