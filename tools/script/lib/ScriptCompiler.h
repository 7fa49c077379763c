// The compiler from script source (UTF-8 text) to a script program file.
#pragma once

#include "tools/script/lib/ScriptSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

// A file that the compiled script makes the game load from the data pack.
struct AssetReference {
    enum Kind { Picture, Animation, Voice } kind;
    std::string name; // Shift-JIS, as the game asks the pack for it
    SourceLocation where;
};

struct Diagnostic {
    SourceLocation where;
    std::string message;
};

struct CompiledScript {
    std::vector<uint8_t> program; // the program file's bytes
    std::vector<Diagnostic> warnings;
    std::vector<AssetReference> assets;
};

// Compiles `source`; throws CompileError at the first error.
CompiledScript CompileScript(std::string_view source);

} // namespace torivela::tools
