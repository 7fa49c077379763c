// The compiler from script source (UTF-8 text) to a script program file.
#pragma once

#include "tools/script/lib/ScriptSource.h"

#include <cstdint>
#include <map>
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

// A `say` as written: its place and its speaker and text as raw source (the
// characters between the quotes, pieces joined by '+' put together).
struct SayStatement {
    SourceLocation where; // of the keyword
    std::string speaker;  // empty for narration
    std::string text;
};

// A `describe "PICTURE", "TEXT"`: what a picture shows, in words, for read
// aloud and captions. It compiles to no code.
struct PictureDescription {
    SourceLocation where; // of the keyword
    std::string picture;  // Shift-JIS, as the game asks the pack for it
    std::string text;     // the raw source text
    std::string encoded;  // Shift-JIS, the translation's when there is one
};

// A text that replaces the source's, with where it was written.
struct ReplacementText {
    std::string raw;
    std::string file;
    SourceLocation where;
};

// Translated texts that the compiler takes in place of the source's: the text
// of each say by the say's place, and speaker names by the name as written.
// A replaced text that the dialogue window cannot hold is an error.
struct Translation {
    std::map<std::pair<int, int>, ReplacementText> texts; // (line, column) of `say`
    std::map<std::string, ReplacementText> speakers;
    std::map<std::string, ReplacementText> descriptions; // by picture name as written
};

struct CompiledScript {
    std::vector<uint8_t> program; // the program file's bytes
    std::vector<Diagnostic> warnings;
    std::vector<AssetReference> assets;
    std::vector<SayStatement> says; // as written in the source, in source order
    std::vector<PictureDescription> descriptions;
};

// Compiles `source`, with the texts of `translation` when given; throws
// CompileError at the first error.
CompiledScript CompileScript(std::string_view source, const Translation* translation = nullptr);

} // namespace torivela::tools
