// `tvtool pack`: lists, reads, extracts, creates and verifies pack files.
#include "tools/pack/PackCommands.h"

namespace torivela::tools {

namespace {

// Ties each pack action's name, usage line and help text to the function that carries it out.
// RunPack passes this table with the arguments to RunAction, and the registration object at the
// end offers RunPack under the name pack.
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

int RunPack(const Args& args) {
    return RunAction("pack", Actions, args,
                     "PACK may also be a directory standing in for a pack (list, cat, extract).");
}

// RunPack has internal linkage, so this object is the one way the rest of the tool reaches it.
const SubcommandRegistration registration({"pack", "list, read, extract, create and verify packs",
                                           RunPack});

} // namespace

} // namespace torivela::tools
