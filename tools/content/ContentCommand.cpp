// `tvtool content`: builds the game's free content packs from content/.
#include "content/ContentBuild.h"
#include "content/pictures/Icons.h"
#include "tools/Subcommand.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#ifndef TORIVELA_CONTENT_DIR
// Implements the content subcommand, which builds the packs or writes the icon set. The static
// registration passes RunContent to the tool, RunContent hands the Actions table to RunAction, and
// the chosen action parses its own arguments. Both actions return 0 on success and report errors
// through Fail. The fallback folder here is relative to the current directory and applies only
// when the build defines none.
#define TORIVELA_CONTENT_DIR "content"
#endif

namespace torivela::tools {

namespace {

// Collects the options into `paths` and leaves the work to BuildContent, whose returned string is
// empty on success and otherwise holds the error. Options may come in any order; a repeated path
// option replaces the earlier value.
int ContentBuildAction(const Args& args) {
    content::ContentPaths paths{TORIVELA_CONTENT_DIR, "."};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A path option as the last word has no value to take, so it falls through to the
        // unexpected-argument failure.
        if ((a == "--out" || a == "--source") && i + 1 < args.size()) {
            (a == "--out" ? paths.outDir : paths.sourceDir) = args[++i];
        } else if (a == "--adpcm-music") {
            paths.music = content::MusicCoding::AllAdpcm;
        } else if (a == "--adpcm-voices") {
            paths.adpcmVoices = true;
        } else {
            return Fail("content build", "unexpected argument '" + a + "'");
        }
    }
    // A steady clock, so that a change of the system time during the build cannot distort the
    // duration.
    const auto start = std::chrono::steady_clock::now();
    int step = 0;
    // The callback numbers the reported steps from 1. It flushes each line, so progress is visible
    // while a long step runs.
    const std::string error = content::BuildContent(paths, [&](std::string_view what) {
        std::cout << "[" << ++step << "] " << what << std::endl;
    });
    if (!error.empty()) return Fail("content build", error);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // Tenths are cut off, not rounded: 12380 ms prints as "12.3 s".
    std::cout << "content built in " << paths.outDir.string() << " in " << ms / 1000 << "."
              << (ms % 1000) / 100 << " s\n";
    return 0;
}

// Writes DIR/hicolor/NxN/apps/torivela.png for every icon size.
int ContentIconsAction(const Args& args) {
    // There is no default folder here, unlike for build: exactly the word --out and a directory
    // are required.
    if (args.size() != 2 || args[0] != "--out")
        return Fail("content icons", "usage: icons --out DIR");
    // Filesystem calls such as create_directories throw on failure; the catch turns that into the
    // usual error message and exit code.
    try {
        for (int32_t size : content::IconSizes) {
            const std::string edge = std::to_string(size);
            std::filesystem::path dir =
                std::filesystem::path(args[1]) / "hicolor" / (edge + "x" + edge) / "apps";
            // Succeeds too when the folders already exist, so a second run overwrites the icons in
            // place.
            std::filesystem::create_directories(dir);
            std::vector<uint8_t> png = content::IconPng(size);
            std::ofstream out(dir / "torivela.png", std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()),
                      static_cast<std::streamsize>(png.size()));
            // Stops at the first size that fails; icons already written for earlier sizes stay on
            // disk.
            if (!out)
                return Fail("content icons", "cannot write " + (dir / "torivela.png").string());
        }
    } catch (const std::exception& e) {
        return Fail("content icons", e.what());
    }
    return 0;
}

// The usage and help texts are written by hand, so a new or changed option in an action needs its
// entry here changed as well.
constexpr Action Actions[] = {
    {"build", "build [--out DIR] [--source DIR] [--adpcm-music] [--adpcm-voices]",
     "Generates Data.tpf, Script.tpf and Bgm.tpf, and the Japanese overlay packs\n"
     "Data.ja.tpf and Script.ja.tpf, into DIR (default: the current\n"
     "directory) from the content sources (default: the source tree's content/).\n"
     "--adpcm-music codes both music pieces as MS ADPCM (a smaller Bgm.tpf, as the\n"
     "web build ships); --adpcm-voices codes the story's voices (English and\n"
     "Japanese) so too.",
     ContentBuildAction},
    {"icons", "icons --out DIR",
     "Draws the program's icon from the title art at every size of the hicolor\n"
     "theme: DIR/hicolor/NxN/apps/torivela.png.",
     ContentIconsAction},
};

int RunContent(const Args& args) {
    return RunAction("content", Actions, args);
}

// Constructed during static initialisation, before the subcommand is looked up; its construction
// is what makes RunContent reachable.
const SubcommandRegistration registration({"content", "build the free game content packs",
                                           RunContent});

} // namespace

} // namespace torivela::tools
