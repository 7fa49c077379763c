// The `tvtool pack` actions, one function each; PackCommand.cpp dispatches.
#pragma once

#include "tools/Subcommand.h"

namespace torivela::tools {

// Each takes the arguments after the action's name.
int PackList(const Args& args);
int PackCat(const Args& args);
int PackExtract(const Args& args);
int PackCreate(const Args& args);
int PackVerify(const Args& args);

} // namespace torivela::tools
