// A readable listing of a script program file: header, entry table and every
// instruction with its offset, mnemonic, operand and decoded inline text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace torivela::tools {

// The listing, or nothing when the bytes are not a well-formed program file.
std::optional<std::string> Disassemble(std::span<const uint8_t> file);

} // namespace torivela::tools
