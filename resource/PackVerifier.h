// Checks a pack file thoroughly: the table's consistency and that every entry
// decodes to exactly its recorded length. Used by `tvtool pack verify`.
#pragma once

#include <string>
#include <vector>

namespace torivela {

// One line per problem found; empty when the pack is sound.
std::vector<std::string> VerifyPack(const std::string& path);

} // namespace torivela
