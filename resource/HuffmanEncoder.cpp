// Static Huffman coding of a byte sequence in the tree format that
// HuffmanDecoder reads: preorder, 1 = internal node (left then right subtree),
// 0 + 8 bits = leaf; codes follow, most significant bit first.
#include "resource/HuffmanEncoder.h"

#include <array>
#include <queue>
#include <string>

namespace torivela {

namespace {

struct Node {
    uint64_t weight;
    int symbol; // -1 for internal nodes
    int left;
    int right;
};

class BitWriter {
public:
    void Put(uint32_t bit) {
        current = static_cast<uint8_t>((current << 1) | (bit & 1));
        if (++used == 8) Flush();
    }
    void PutBits(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            Put((value >> i) & 1);
    }
    std::vector<uint8_t> Finish() {
        if (used > 0) {
            current = static_cast<uint8_t>(current << (8 - used));
            Flush();
        }
        return std::move(bytes);
    }

private:
    void Flush() {
        bytes.push_back(current);
        current = 0;
        used = 0;
    }
    std::vector<uint8_t> bytes;
    uint8_t current = 0;
    int used = 0;
};

void WriteTree(const std::vector<Node>& nodes, int index, BitWriter& bits,
               std::array<std::string, 256>& codes, std::string& path) {
    const Node& node = nodes[index];
    if (node.symbol >= 0) {
        bits.Put(0);
        bits.PutBits(static_cast<uint32_t>(node.symbol), 8);
        codes[node.symbol] = path;
        return;
    }
    bits.Put(1);
    path.push_back('0');
    WriteTree(nodes, node.left, bits, codes, path);
    path.back() = '1';
    WriteTree(nodes, node.right, bits, codes, path);
    path.pop_back();
}

} // namespace

std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> symbols) {
    std::array<uint64_t, 256> counts{};
    for (uint8_t s : symbols)
        ++counts[s];

    // Ties are broken by node index so the output is reproducible.
    std::vector<Node> nodes;
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int s = 0; s < 256; ++s) {
        if (counts[s] == 0) continue;
        nodes.push_back({counts[s], s, -1, -1});
        queue.emplace(counts[s], static_cast<int>(nodes.size()) - 1);
    }
    if (nodes.empty()) nodes.push_back({0, 0, -1, -1});
    while (queue.size() > 1) {
        auto [wa, a] = queue.top();
        queue.pop();
        auto [wb, b] = queue.top();
        queue.pop();
        nodes.push_back({wa + wb, -1, a, b});
        queue.emplace(wa + wb, static_cast<int>(nodes.size()) - 1);
    }

    BitWriter bits;
    std::array<std::string, 256> codes;
    std::string path;
    WriteTree(nodes, static_cast<int>(nodes.size()) - 1, bits, codes, path);
    // A one-leaf tree codes every symbol with no bits at all.
    for (uint8_t s : symbols) {
        for (char c : codes[s])
            bits.Put(c == '1');
    }
    return bits.Finish();
}

} // namespace torivela
