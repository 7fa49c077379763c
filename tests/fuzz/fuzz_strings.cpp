// libFuzzer target: the translator's strings table (the texts a language
// overlay's story is compiled with). Any table reads or is refused with a
// CompileError; matched against a small script, a table without errors
// compiles (or is refused for a text the dialogue window cannot hold), and the
// program it gives disassembles.
#include "tools/script/lib/ScriptDisassembler.h"
#include "tools/script/lib/StringTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Narration, spoken lines with codes and a speaker used twice.
constexpr std::string_view Source = "*story\n"
                                    "window open\n"
                                    "say \"Hello there.\"\n"
                                    "say \"Mira\" \"{voice 4}Good {red}morning!\"\n"
                                    "say \"Mira\", \"Bye.\"\n"
                                    "say \"Vela\" \"Wait!\"\n"
                                    "end\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela::tools;
    static const CompiledScript plain = CompileScript(Source);
    const std::string_view table(reinterpret_cast<const char*>(data), size);
    std::vector<StringRow> rows;
    try {
        rows = ReadStringTable(table, "Story.ja.tsv");
    } catch (const CompileError&) {
        return 0;
    }
    std::vector<std::string> errors;
    const Translation translation =
        MatchStringTable(plain, rows, "Story.tvs", "Story.ja.tsv", errors);
    if (!errors.empty()) return 0;
    try {
        const CompiledScript translated = CompileScript(Source, &translation);
        if (!Disassemble(translated.program)) std::abort(); // its own output must read back
    } catch (const CompileError&) {
    }
    return 0;
}
