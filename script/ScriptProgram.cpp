// Parsing of script program files.
#include "script/ScriptProgram.h"

namespace torivela {

namespace {
// Builds a ScriptProgram from little-endian file bytes: header, entry table, then code. Parse
// checks the announced sizes before it copies, because ReadU32 does no bounds check itself.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
} // namespace

std::unique_ptr<ScriptProgram> ScriptProgram::Parse(std::span<const uint8_t> bytes,
                                                    std::string_view name) {
    if (bytes.size() < ScriptHeaderSize) return nullptr;
    auto program = std::make_unique<ScriptProgram>();
    for (size_t i = 0; i < 4; ++i)
        program->header[i] = ReadU32(bytes, i * 4);
    const uint64_t entryCount = program->EntryCount();
    const uint64_t codeSize = program->CodeSize();
    if (program->VariableCount() > ScriptMaxVariables) return nullptr;
    // The 64-bit counts keep this sum from wrapping, and checking it first stops a huge count from
    // causing a huge allocation.
    if (ScriptHeaderSize + entryCount * 4 + codeSize > bytes.size()) return nullptr;

    program->entries.resize(entryCount);
    for (size_t i = 0; i < entryCount; ++i) {
        program->entries[i] = ReadU32(bytes, ScriptHeaderSize + i * 4);
    }
    const auto codeStart = bytes.begin() + ScriptHeaderSize + entryCount * 4;
    program->code.assign(codeStart, codeStart + codeSize);
    // This makes code.size() one more than CodeSize(), which is the limit that execution uses.
    program->code.push_back(0);
    program->variables.assign(program->VariableCount(), 0);
    program->name = name;
    return program;
}

} // namespace torivela
