// `tvtool ani`: builds animation files from JSON and dumps them as JSON.
#include "tools/Subcommand.h"
#include "tools/ani/AniJson.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace torivela::tools {

namespace {

// Turns a JSON description into an animation file, and an animation file back into JSON. The
// static registration hands RunAni to the subcommand registry, and RunAni lets RunAction choose
// AniBuild or AniDump from the Actions table. Both read their whole input with ReadText, leave
// checking the content to the parsers and report the first failure through Fail, whose result
// becomes their own.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // For an empty file this sets the fail bit of `buffer`, not of `in`, so the result is an empty
    // string and success.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

int AniBuild(const Args& args) {
    std::string source, output;
    for (size_t i = 0; i < args.size(); ++i) {
        // A final -o without a value fits neither branch and is reported as unexpected. A repeated
        // -o keeps the last path, while a second source is an error.
        if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (source.empty() && !args[i].starts_with("-"))
            source = args[i];
        else
            return Fail("ani build", "unexpected argument '" + args[i] + "'");
    }
    if (source.empty() || output.empty())
        return Fail("ani build", "expected SRC.json -o OUT.ani (see tvtool ani build --help)");
    std::string text, why;
    if (!ReadText(source, text)) return Fail("ani build", source + ": cannot read");
    AniFile file;
    if (!AniFromJson(text, file, why)) return Fail("ani build", source + ": " + why);
    std::vector<uint8_t> bytes = EncodeAni(file);
    // Opened only once the source has been read and converted, because opening truncates: bad
    // input leaves an existing output as it was.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a late write error
    // such as a full disk.
    out.close();
    if (!out) return Fail("ani build", output + ": cannot write");
    return 0;
}

int AniDump(const Args& args) {
    if (args.size() != 1) return Fail("ani dump", "expected FILE.ani (see tvtool ani dump --help)");
    std::string text, why;
    if (!ReadText(args[0], text)) return Fail("ani dump", args[0] + ": cannot read");
    AniFile file;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!ParseAni(bytes, file, &why)) return Fail("ani dump", args[0] + ": " + why);
    std::cout << AniToJson(file);
    return 0;
}

constexpr Action Actions[] = {
    {"build", "build SRC.json -o OUT.ani",
     "Writes the animation file described by SRC.json:\n"
     "  {\"image\": NAME, \"cells\": [{\"x\", \"y\", \"width\", \"height\", \"anchorX\",\n"
     "   \"anchorY\", \"mirrored\"}], \"sequences\": [{\"frames\": [[cell, ticks], ...]}]}\n"
     "anchorX, anchorY and mirrored default to 0. A sequence's totalTicks,\n"
     "frameStarts and timeline (as dump prints them) may be given; they must match.",
     AniBuild},
    {"dump", "dump FILE.ani",
     "Prints the animation as JSON, with each sequence's totalTicks, frameStarts\n"
     "and per-tick timeline of cell indices.",
     AniDump},
};

int RunAni(const Args& args) {
    return RunAction("ani", Actions, args);
}

const SubcommandRegistration registration({"ani", "build animation files from JSON and dump them",
                                           RunAni});

} // namespace

} // namespace torivela::tools
