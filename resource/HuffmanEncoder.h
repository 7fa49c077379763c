// Builds the Huffman stage of method-2 pack entries: a static code for the
// bytes of an LZSS stream, its tree in preorder, then the coded bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace torivela {

// Codes `symbols` (all of them; the symbol count is symbols.size()).
std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> symbols);

} // namespace torivela
