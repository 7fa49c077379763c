// The --pack-check lint of `tvtool script build`: the pictures, animations and
// voices a script names that a data pack lacks.
#pragma once

#include "tools/script/lib/ScriptCompiler.h"

#include <ostream>
#include <string>
#include <vector>

namespace torivela::tools {

// Prints "file:line:col: <kind> "<name>" is not in <pack>" for each missing
// asset (each name once) and returns how many are missing; -1 when the pack
// cannot be opened.
int CheckAssets(const std::string& sourcePath, const std::string& packPath,
                const std::vector<AssetReference>& assets, std::ostream& out);

} // namespace torivela::tools
