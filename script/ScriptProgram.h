// One loaded script program: its header, entry table, bytecode, variables and
// the two stacks of its machine state, and the parser that builds it from the
// bytes of a program file.
#pragma once

#include "script/OwningList.h"
#include "script/ScriptValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

// Entry table value of an entry that does not exist.
inline constexpr uint32_t ScriptMissingEntry = 0xFFFFFFFF;
// Size of the file header: reserved word, variable, entry and code counts.
inline constexpr uint32_t ScriptHeaderSize = 16;
// Longest program name, as the 260-byte name buffers allow (zero excluded).
inline constexpr size_t ScriptMaxNameLength = 259;
// Most variables a program may declare; a larger count is a malformed file.
inline constexpr uint32_t ScriptMaxVariables = 1u << 20;

struct ScriptProgram {
    std::array<uint32_t, 4> header{}; // reserved word, V, E, C as read
    std::string name;
    uint32_t pc = 0;
    int32_t entry = 0; // -1 = stopped
    std::vector<int32_t> variables;
    std::vector<uint8_t> code; // C bytes and one spare zero byte
    std::vector<uint32_t> entries;
    OwningList<uint32_t> returnStack;
    OwningList<ScriptValue> valueStack;

    uint32_t Reserved() const { return header[0]; }
    uint32_t VariableCount() const { return header[1]; }
    uint32_t EntryCount() const { return header[2]; }
    uint32_t CodeSize() const { return header[3]; }

    // Parses a program file. Returns null when the bytes are shorter than the
    // header and the tables it announces, or when the variable count exceeds
    // ScriptMaxVariables. Execution starts at code offset 0 with entry 0.
    static std::unique_ptr<ScriptProgram> Parse(std::span<const uint8_t> bytes,
                                                std::string_view name);
};

} // namespace torivela
