// The game state as JSON, written at exit by --dump-state.
#pragma once

#include <string>

namespace torivela {

class GameApp;

std::string StateJson(const GameApp& app);
bool WriteStateDump(const std::string& json, const std::string& path);

} // namespace torivela
