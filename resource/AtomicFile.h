// Writing a whole file so that a crash, a kill or a full disk at any moment
// leaves either the old file or the new one, never a partial one: the bytes go
// to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the target.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace torivela {

// Replaces `path` with `bytes`. On failure the old file is untouched, the
// temporary file is removed, and the result is a short reason.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes);
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& text);

} // namespace torivela
