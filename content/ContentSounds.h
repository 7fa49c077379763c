// The sounds of the packs: effects, character and dialogue voices into the
// data pack, the two music pieces for the music pack.
#pragma once

#include "content/audio/AudioAssets.h"
#include "content/story/StoryBuild.h"
#include "resource/PackWriter.h"

#include <vector>

namespace torivela::content {

void AddContentSounds(PackWriter& data, const Story& story, const Progress& progress,
                      bool adpcmVoices = false);
std::vector<GeneratedFile> BuildContentMusic(const Progress& progress,
                                             MusicCoding coding = MusicCoding::PcmEvent);

} // namespace torivela::content
