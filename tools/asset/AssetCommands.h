// The `tvtool asset` actions, one function each; AssetCommand.cpp dispatches.
#pragma once

#include "tools/Subcommand.h"

namespace torivela::tools {

// Each takes the arguments after the action's name.
int AssetBmp(const Args& args);
int AssetWav(const Args& args);

} // namespace torivela::tools
