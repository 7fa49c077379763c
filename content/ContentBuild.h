// `tvtool content build`: generates every picture, animation, font, sound and
// the story program from the sources in content/ and writes Data.tpf,
// Script.tpf and Bgm.tpf, and the Japanese overlay packs Data.ja.tpf and
// Script.ja.tpf. The same sources always give the same packs.
#pragma once

#include "content/audio/AudioAssets.h"

#include <filesystem>
#include <string>

namespace torivela::content {

struct ContentPaths {
    std::filesystem::path sourceDir; // content/ (holds story/)
    std::filesystem::path outDir;    // where the packs go
    MusicCoding music = MusicCoding::PcmEvent;
    bool adpcmVoices = false; // the story's voices as MS ADPCM: smaller packs, for the web build
};

// Builds the packs. Returns an empty string on success, else why not.
std::string BuildContent(const ContentPaths& paths, const Progress& progress);

} // namespace torivela::content
