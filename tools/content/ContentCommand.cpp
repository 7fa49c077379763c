// `tvtool content`: builds the game's free content packs from content/.
#include "content/ContentBuild.h"
#include "tools/Subcommand.h"

#include <chrono>
#include <iostream>

#ifndef TORIVELA_CONTENT_DIR
#define TORIVELA_CONTENT_DIR "content"
#endif

namespace torivela::tools {

namespace {

int ContentBuildAction(const Args& args) {
    content::ContentPaths paths{TORIVELA_CONTENT_DIR, "."};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--out" || a == "--source") && i + 1 < args.size()) {
            (a == "--out" ? paths.outDir : paths.sourceDir) = args[++i];
        } else if (a == "--adpcm-music") {
            paths.music = content::MusicCoding::AllAdpcm;
        } else {
            return Fail("content build", "unexpected argument '" + a + "'");
        }
    }
    const auto start = std::chrono::steady_clock::now();
    int step = 0;
    const std::string error = content::BuildContent(paths, [&](std::string_view what) {
        std::cout << "[" << ++step << "] " << what << std::endl;
    });
    if (!error.empty()) return Fail("content build", error);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::cout << "content built in " << paths.outDir.string() << " in " << ms / 1000 << "."
              << (ms % 1000) / 100 << " s\n";
    return 0;
}

constexpr Action Actions[] = {
    {"build", "build [--out DIR] [--source DIR] [--adpcm-music]",
     "Generates Data.tpf, Script.tpf and Bgm.tpf into DIR (default: the current\n"
     "directory) from the content sources (default: the source tree's content/).\n"
     "--adpcm-music codes both music pieces as MS ADPCM (a smaller Bgm.tpf, as the\n"
     "web build ships).",
     ContentBuildAction},
};

int RunContent(const Args& args) {
    return RunAction("content", Actions, args);
}

const SubcommandRegistration registration({"content", "build the free game content packs",
                                           RunContent});

} // namespace

} // namespace torivela::tools
