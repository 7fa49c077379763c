// `tvtool script`: compile script source, list compiled programs and run them
// with a command target that prints what it is asked to do.
#include "tools/Subcommand.h"
#include "tools/script/AssetCheck.h"
#include "tools/script/ProgramSource.h"
#include "tools/script/lib/ScriptCompiler.h"
#include "tools/script/lib/ScriptDisassembler.h"
#include "tools/script/lib/ScriptTrace.h"
#include "tools/script/lib/StringTable.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

namespace torivela::tools {

namespace {

// Implements the four script actions behind one entry point. ScriptMain picks the action and
// passes on the remaining arguments; Build, Strings and Run split theirs with ParseOptions, while
// Disasm takes a single path. Build and Strings share CompileWithTable, which prints its own
// errors, so an empty result just means exit status 1. Run feeds a tracing engine from a
// ProgramSource until the program ends or the step limit is reached.
constexpr std::string_view Usage =
    "usage: tvtool script build SRC -o OUT.bin [--pack-check Data.tpf] [--strings TABLE]\n"
    "       tvtool script strings SRC [-o TABLE]\n"
    "       tvtool script disasm PROGRAM.bin\n"
    "       tvtool script run PROGRAM.bin [--entry N] [--pack Script.tpf] [--max-steps N]\n"
    "                                     [--trace-errors]\n"
    "\n"
    "build   compiles script source (UTF-8) into a program file; errors are\n"
    "        reported as file:line:col: message. --pack-check lists the pictures,\n"
    "        animations and voices the script names that the pack lacks.\n"
    "        --strings compiles the texts of a translated table (see strings)\n"
    "        in place of the source's; a missing, extra or unwrappable row is\n"
    "        an error.\n"
    "strings lists every say and speaker name of a script as a table for a\n"
    "        translator: id, a tab, the text. Fill in the text column.\n"
    "disasm  lists a program: entries and every instruction with its offset.\n"
    "run     runs a program from code offset 0 (--entry N jumps to entry N\n"
    "        first) and prints one line per command: cmd <code> <args...>, then\n"
    "        'end' when the program has ended. Called programs are files next to\n"
    "        it, or entries of --pack. --max-steps stops endless loops (default\n"
    "        10000000 instructions); --trace-errors prints the machine's errors\n"
    "        on stderr.\n";

// The usage text repeats this number and has to be changed along with it.
constexpr uint64_t DefaultMaxSteps = 10'000'000;

// Gives nothing when the file cannot be opened; an empty file gives an empty string. Binary mode
// keeps the bytes unchanged, which compiled programs need.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole text has to be the number: "12x", "+5", an empty string and a value too large for T
// all fail. With an unsigned T, "-1" fails as well.
template <typename T> bool ParseNumber(const std::string& text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits arguments into positional ones and the values of the given options.
struct Options {
    std::vector<std::string> positional;
    // Keyed by the option as typed, dashes included; a repeated option keeps its last value.
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
};

// Options may stand before, between or after the positional arguments. Names must match in full,
// so "--entry=3" is an unknown option. A lone "-" counts as positional. On failure the result is
// empty and error holds the text for the caller to print.
std::optional<Options> ParseOptions(const Args& args, std::initializer_list<std::string> valued,
                                    std::initializer_list<std::string> flags, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--entry -1" yields the value
            // "-1" instead of an unknown option.
            options.values[a] = args[++i];
        } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            options.flags.push_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            options.positional.push_back(a);
        }
    }
    return options;
}

// Compiles the source, with the texts of a translated table when one is given.
std::optional<CompiledScript> CompileWithTable(const std::string& sourcePath,
                                               const std::string& source,
                                               const std::string* tablePath) {
    try {
        // With a table the source is compiled twice. This first pass yields the script's own
        // texts, against which the table's rows are matched; the second pass builds the program
        // with the translated ones. Both stay inside the try block because either may throw
        // CompileError.
        CompiledScript compiled = CompileScript(source);
        if (!tablePath) return compiled;
        const auto table = ReadWholeFile(*tablePath);
        if (!table) {
            Fail(*tablePath, "cannot read the file");
            return std::nullopt;
        }
        std::vector<std::string> errors;
        const Translation translation = MatchStringTable(
            compiled, ReadStringTable(*table, *tablePath), sourcePath, *tablePath, errors);
        // All mismatches are printed before giving up, so a translator sees them in one run.
        for (const std::string& e : errors)
            std::cerr << e << '\n';
        if (!errors.empty()) return std::nullopt;
        return CompileScript(source, &translation);
    } catch (const CompileError& e) {
        std::cerr << FormatDiagnostic(sourcePath, e) << '\n';
        return std::nullopt;
    }
}

int Build(const Args& args) {
    std::string error;
    auto options = ParseOptions(args, {"-o", "--pack-check", "--strings"}, {}, error);
    if (!options) return Fail("script build", error);
    if (options->positional.size() != 1 || !options->values.count("-o")) {
        return Fail("script build", "expected SRC -o OUT.bin (see --help)");
    }
    const std::string& sourcePath = options->positional[0];
    const auto source = ReadWholeFile(sourcePath);
    if (!source) return Fail(sourcePath, "cannot read the file");

    const auto table = options->values.find("--strings");
    const auto built = CompileWithTable(sourcePath, *source,
                                        table == options->values.end() ? nullptr : &table->second);
    if (!built) return 1;
    const CompiledScript& compiled = *built;
    // Warnings are printed but do not change the exit status.
    for (const Diagnostic& w : compiled.warnings) {
        std::cerr << FormatDiagnostic(sourcePath, w.where, "warning: " + w.message) << '\n';
    }
    const std::string& outPath = options->values["-o"];
    // The output is opened after compiling has succeeded, so a source with errors leaves an
    // earlier program file untouched.
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(compiled.program.data()),
              std::streamsize(compiled.program.size()));
    // Closing first forces buffered bytes out, so the test below also catches a write that fails
    // at the very end.
    out.close();
    if (!out) return Fail(outPath, "cannot write the file");

    // The check runs after the program has been written: missing assets give exit status 1, but
    // the output file is there.
    if (options->values.count("--pack-check")) {
        const std::string& packPath = options->values["--pack-check"];
        const int missing = CheckAssets(sourcePath, packPath, compiled.assets, std::cerr);
        // A negative count means that the pack did not open, which is different from assets
        // missing in it.
        if (missing < 0) return Fail(packPath, "cannot open the pack");
        if (missing > 0) return 1;
    }
    return 0;
}

int Strings(const Args& args) {
    std::string error;
    auto options = ParseOptions(args, {"-o"}, {}, error);
    if (!options) return Fail("script strings", error);
    if (options->positional.size() != 1) return Fail("script strings", "expected SRC (see --help)");
    const std::string& sourcePath = options->positional[0];
    const auto source = ReadWholeFile(sourcePath);
    if (!source) return Fail(sourcePath, "cannot read the file");
    // Without a table the script is compiled once, just to gather its texts; the program bytes are
    // not used.
    const auto compiled = CompileWithTable(sourcePath, *source, nullptr);
    if (!compiled) return 1;
    const std::string table = WriteStringTable(*compiled, sourcePath);
    if (!options->values.count("-o")) {
        std::cout << table;
        return 0;
    }
    const std::string& outPath = options->values["-o"];
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << table;
    // As in Build, the stream is closed before it is tested so that late write errors are seen.
    out.close();
    if (!out) return Fail(outPath, "cannot write the file");
    return 0;
}

int Disasm(const Args& args) {
    if (args.size() != 1) return Fail("script disasm", "expected PROGRAM.bin (see --help)");
    const auto bytes = ReadWholeFile(args[0]);
    if (!bytes) return Fail(args[0], "cannot read the file");
    const auto listing =
        Disassemble(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (!listing) return Fail(args[0], "not a script program (the header does not fit the file)");
    std::cout << *listing;
    return 0;
}

int Run(const Args& args) {
    std::string error;
    auto options =
        ParseOptions(args, {"--entry", "--pack", "--max-steps"}, {"--trace-errors"}, error);
    if (!options) return Fail("script run", error);
    if (options->positional.size() != 1) return Fail("script run", "expected PROGRAM.bin");
    const std::string& programPath = options->positional[0];

    int32_t entry = 0;
    // Kept apart from the number because "--entry 0" asks for a jump to entry 0, whereas leaving
    // the option out starts at code offset 0.
    const bool jump = options->values.count("--entry");
    if (jump && !ParseNumber(options->values["--entry"], entry)) {
        return Fail("script run", "--entry takes a number");
    }
    uint64_t maxSteps = DefaultMaxSteps;
    // Zero is refused here, so the limit passed to the engine is at least 1.
    if (options->values.count("--max-steps") &&
        (!ParseNumber(options->values["--max-steps"], maxSteps) || maxSteps == 0)) {
        return Fail("script run", "--max-steps takes a positive number");
    }

    ProgramSource programs;
    if (options->values.count("--pack")) {
        if (!programs.OpenPack(options->values["--pack"])) {
            return Fail(options->values["--pack"], "cannot open the pack");
        }
    } else {
        // For "story/a.bin" this is "story". For a bare "a.bin" it is an empty path, and joining a
        // name to that leaves the name relative to the working directory.
        programs.SetDirectory(std::filesystem::path(programPath).parent_path());
    }

    // The callback holds a reference to programs, which is declared earlier and therefore outlives
    // the engine.
    TracingScriptEngine engine(std::cout,
                               [&](std::string_view name) { return programs.Read(name); });
    // ParseOptions accepts a single flag here, so any entry in the list means --trace-errors.
    if (options->flags.size()) {
        engine.SetTraceHook([](std::string_view text) { std::cerr << text; });
    }
    engine.SetStepLimit(maxSteps);
    const auto first = programs.ReadInitial(programPath);
    if (!first) return Fail(programPath, "cannot read the file");
    if (!engine.LoadInitialFromBytes(*first,
                                     std::filesystem::path(programPath).filename().string())) {
        return Fail(programPath, "not a script program (the header does not fit the file)");
    }
    // The jump has to follow loading, since the entry number refers to the loaded program.
    if (jump) engine.Jump(entry);
    // The body is empty because the engine itself prints the commands to the stream it was given.
    // Run is called again for as long as it returns 1; the step limit keeps an endless script from
    // holding the loop forever.
    while (engine.Run() == 1) {
    }
    // Puts the trace out before a message about the step limit appears on stderr.
    std::cout.flush();
    // The loop also ends when the limit is hit, so this test comes before "end", which is printed
    // just for a program that stopped by itself.
    if (engine.StepLimitReached()) {
        return Fail(programPath, "stopped after " + std::to_string(maxSteps) + " steps");
    }
    std::cout << "end\n";
    return 0;
}

// Calling without arguments prints the usage and returns 2 as an error, while asking for help
// prints the same text and returns 0. Help is looked for before the action is examined.
int ScriptMain(const Args& args) {
    if (args.empty() || WantsHelp(args)) {
        std::cout << Usage;
        return args.empty() ? 2 : 0;
    }
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "build") return Build(rest);
    if (args[0] == "disasm") return Disasm(rest);
    if (args[0] == "strings") return Strings(rest);
    if (args[0] == "run") return Run(rest);
    return Fail("script", "unknown action '" + args[0] + "' (see --help)");
}

const SubcommandRegistration registration({"script", "compile, list and run story scripts",
                                           &ScriptMain});

} // namespace

} // namespace torivela::tools
