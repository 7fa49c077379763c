// `tvtool asset`: runs single assets through the game's own loaders.
#include "tools/asset/AssetCommands.h"

#include <iostream>

namespace torivela::tools {

namespace {

// Picks the action named by the first argument and runs it with the remaining ones. The static
// registration hands RunAsset to the subcommand registry, and RunAsset searches the Actions table,
// whose entries supply both the help texts and the function to call. Within this unnamed
// namespace, this type hides the Action declared in torivela::tools.
struct Action {
    std::string_view name;
    std::string_view usage;
    std::string_view description;
    int (*run)(const Args&);
};

constexpr Action Actions[] = {
    {"bmp", "bmp [--layout 565|555] IN.bmp OUT.bmp",
     "Loads IN.bmp with the game's picture loader into a 16-bit surface (5-6-5\n"
     "unless --layout says otherwise) and writes it as a screenshot: a 24-bit\n"
     "bottom-up BMP whose channels are the surface's, low bits 0.",
     AssetBmp},
    {"wav", "wav IN.wav OUT.wav",
     "Decodes IN.wav with the game's wave readers (PCM, or MS ADPCM at 22050 or\n"
     "44100 Hz) and writes the sound as a 16-bit PCM WAVE file; 8-bit samples\n"
     "are widened as the mixer plays them.",
     AssetWav},
};

int RunAsset(const Args& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: tvtool asset <action> [arguments]\n\nactions:\n";
        for (const auto& a : Actions)
            std::cout << "  " << a.usage << "\n";
        // Leaving out the action prints the same list but counts as a usage error, hence 2; asking
        // for help is a success.
        return args.empty() ? 2 : 0;
    }
    for (const auto& a : Actions) {
        if (args[0] != a.name) continue;
        Args rest(args.begin() + 1, args.end());
        // Help is looked for among all the action's arguments and wins over running it, so "bmp
        // a.bmp b.bmp --help" writes nothing.
        if (WantsHelp(rest)) {
            std::cout << "usage: tvtool asset " << a.usage << "\n\n" << a.description << "\n";
            return 0;
        }
        return a.run(rest);
    }
    return Fail("asset", "unknown action '" + args[0] + "' (see tvtool asset --help)");
}

const SubcommandRegistration registration({"asset", "run assets through the game's loaders",
                                           RunAsset});

} // namespace

} // namespace torivela::tools
