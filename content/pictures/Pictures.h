// The generated pictures: title, battle fields, the story's scenes, the
// fallback picture and the two HUD picture fonts.
#pragma once

#include "content/audio/AudioAssets.h"

#include <vector>

namespace torivela::content {

// "Title.bmp" (640 x 480) and "angel_05.bmp".
std::vector<GeneratedFile> BuildTitlePictures(const Progress& progress);
// "Title.bmp" with its subtitle in Japanese, for the Japanese overlay pack.
std::vector<GeneratedFile> BuildJapaneseTitlePicture(const Progress& progress);
// "batl_01.BMP" … "batl_05.BMP", 640 x 500.
std::vector<GeneratedFile> BuildBattleFields(const Progress& progress);
// The story's scene pictures ("ev_*.bmp", 640 x 480).
std::vector<GeneratedFile> BuildStoryPictures(const Progress& progress);
// "Font1.bmp" (8 x 12 cells, 128 px wide) and "Font2.bmp" (12 x 16 cells).
std::vector<GeneratedFile> BuildPictureFonts(const Progress& progress);

} // namespace torivela::content
