// The actions of `tvtool font`.
#pragma once

#include "tools/Subcommand.h"

namespace torivela::tools {

int FontBuild(const Args& args);
int FontRender(const Args& args);

} // namespace torivela::tools
