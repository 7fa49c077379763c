// Reading the bytes of a script program file from a pack or from disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace torivela {

class PackArchive;

// Programs larger than this are refused: no story script comes near it.
inline constexpr uint32_t ScriptMaxFileSize = 64u << 20;

// The whole file `name`: the entry of `archive`, or the plain file of that
// name when `archive` is null. Nothing when it cannot be opened or is larger
// than ScriptMaxFileSize.
std::optional<std::vector<uint8_t>> ReadScriptFile(PackArchive* archive, std::string_view name);

} // namespace torivela
