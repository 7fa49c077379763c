// Reading a counted run of bytes from a FileStream into memory.
#pragma once

#include "resource/FileStream.h"

#include <cstdint>
#include <vector>

namespace torivela {

// Reads exactly `count` bytes. The buffer grows only as data arrives, so a
// count taken from a file never causes an allocation the data does not back.
bool ReadStreamBytes(FileStream& stream, uint32_t count, std::vector<uint8_t>& out);

} // namespace torivela
