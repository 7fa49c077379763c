// `tvtool pack`: lists, reads, extracts, creates and verifies pack files.
#include "tools/pack/PackCommands.h"

#include <iostream>

namespace torivela::tools {

namespace {

struct Action {
    std::string_view name;
    std::string_view usage;
    std::string_view description;
    int (*run)(const Args&);
};

constexpr Action Actions[] = {
    {"list", "list PACK", "One line per entry: <method> <stored-bytes> <decoded-bytes> <name>.",
     PackList},
    {"cat", "cat PACK NAME", "Writes the entry's decoded bytes to stdout.", PackCat},
    {"extract", "extract PACK DIR [NAME...]",
     "Writes every entry (or the named ones) as files into DIR.", PackExtract},
    {"create", "create PACK [--method stored|lzss|huffman|best] FILE|DIR...",
     "Builds a pack from files; a directory adds its regular files sorted by name.\n"
     "Entry names are the upper-cased file names (at most 34 bytes). The default\n"
     "method is best: the smallest coding of each entry.",
     PackCreate},
    {"verify", "verify PACK",
     "Checks the table and decodes every entry; exits 1 naming each problem.", PackVerify},
};

void PrintUsage(std::ostream& out) {
    out << "usage: tvtool pack <action> [arguments]\n\nactions:\n";
    for (const auto& a : Actions)
        out << "  " << a.usage << "\n";
    out << "\nPACK may also be a directory standing in for a pack (list, cat, extract).\n";
}

int RunPack(const Args& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(std::cout);
        return args.empty() ? 2 : 0;
    }
    for (const auto& a : Actions) {
        if (args[0] != a.name) continue;
        Args rest(args.begin() + 1, args.end());
        if (WantsHelp(rest)) {
            std::cout << "usage: tvtool pack " << a.usage << "\n\n" << a.description << "\n";
            return 0;
        }
        return a.run(rest);
    }
    return Fail("pack", "unknown action '" + args[0] + "' (see tvtool pack --help)");
}

const SubcommandRegistration registration({"pack", "list, read, extract, create and verify packs",
                                           RunPack});

} // namespace

} // namespace torivela::tools
