// `tvtool pack verify`.
#include "tools/pack/PackCommands.h"

#include "resource/PackVerifier.h"

#include <iostream>

namespace torivela::tools {

// Runs VerifyPack on one pack and turns its list of problems into messages and an exit status:
// each problem is reported, and just an empty list prints OK.
int PackVerify(const Args& args) {
    if (args.size() != 1)
        return Fail("pack verify", "expected PACK (see tvtool pack verify --help)");
    auto problems = VerifyPack(args[0]);
    for (const auto& problem : problems)
        Fail("pack verify", args[0] + ": " + problem);
    if (!problems.empty()) return 1;
    std::cout << args[0] << ": OK\n";
    return 0;
}

} // namespace torivela::tools
