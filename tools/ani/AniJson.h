// The JSON form of animation files used by `tvtool ani`: the cells and frames
// of the file plus each sequence's derived totalTicks, frameStarts and timeline.
#pragma once

#include "anim/AniFormat.h"

#include <string>

namespace torivela::tools {

// The file as JSON text, one cell or sequence field per line. Name bytes above
// 127 appear as the characters U+0080 to U+00FF, so every name survives.
std::string AniToJson(const AniFile& file);

// Reads the JSON form. Derived fields may be left out; when present they must
// equal what the frames give. Fails, saying why, on anything malformed.
bool AniFromJson(const std::string& text, AniFile& out, std::string& why);

} // namespace torivela::tools
