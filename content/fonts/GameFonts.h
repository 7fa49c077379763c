// The dialogue fonts: "FONT1216a.tfn", "FONT1418a.tfn", "FONT1620a.tfn" and
// "FONT2024a.tfn", rendered from VL Gothic.
#pragma once

#include "content/audio/AudioAssets.h"

#include <vector>

namespace torivela::content {

std::vector<GeneratedFile> BuildGameFonts(const Progress& progress);

} // namespace torivela::content
