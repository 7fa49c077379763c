// The translator's table of a script's texts: one row per `say` and one per
// speaker name, each `id<TAB>text` in UTF-8, text written as between the
// quotes of the source (same escapes and braces codes). Lines starting with
// '#' and empty lines are comments.
//
// Ids: "FILE:LINE" for narration, "FILE:LINE SPEAKER" for a spoken line
// (":COLUMN" follows LINE when a line holds more than one say), and
// "speaker:NAME" for the name shown for NAME, "describe:PICTURE" for the
// description of a picture.
#pragma once

#include "tools/script/lib/ScriptCompiler.h"

#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

struct StringRow {
    std::string id;
    std::string text;
    int line = 0; // in the table
};

// The table listing every say of `compiled` (compiled from `sourceName`) and
// every speaker, with the source texts in the text column.
std::string WriteStringTable(const CompiledScript& compiled, const std::string& sourceName);

// Reads a table; throws CompileError (naming `tablePath`) at a row without a
// tab, an empty id or an id given twice.
std::vector<StringRow> ReadStringTable(std::string_view content, const std::string& tablePath);

// Matches the rows to the says of `compiled`. Every say and speaker needs a
// row and every row must name one: each problem is one "file:line: message"
// in `errors` (the table's line for an extra row, the source's for a missing
// one), and the translation is only meaningful when `errors` stays empty.
Translation MatchStringTable(const CompiledScript& compiled, const std::vector<StringRow>& rows,
                             const std::string& sourcePath, const std::string& tablePath,
                             std::vector<std::string>& errors);

} // namespace torivela::tools
