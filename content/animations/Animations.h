// The generated animations (each an .ani file with its picture).
#pragma once

#include "content/audio/AudioAssets.h"

#include <vector>

namespace torivela::content {

// "Baku_ply.ani" … "Baku_mn4.ani": twenty sequences per kind (standing,
// walking, throwing, hit and dead, each facing down, left, up and right).
std::vector<GeneratedFile> BuildCharacterAnimations(const Progress& progress);

// "Smoke.ani", "Bomb.ani", "Explosion.ani", "Ripple.ani", "Shadow.ani",
// "Spark.ani", "Number.ani", "Arrow.ani", "Icon.ani".
std::vector<GeneratedFile> BuildEffectAnimations(const Progress& progress);

// "TitleMenu.ani", "WindowChip.ani", "Button.ani" and the story's cut-ins
// ("CutIn_<code>.ani" portraits with their "CutGlow_<code>.ani" glows).
std::vector<GeneratedFile> BuildInterfaceAnimations(const Progress& progress);

// "TitleMenu.ani" with the items in Japanese, for the Japanese overlay pack.
std::vector<GeneratedFile> BuildJapaneseTitleMenu(const Progress& progress);

} // namespace torivela::content
