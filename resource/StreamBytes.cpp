// Counted reads from a FileStream.
#include "resource/StreamBytes.h"

#include <algorithm>

namespace torivela {

bool ReadStreamBytes(FileStream& stream, uint32_t count, std::vector<uint8_t>& out) {
    constexpr uint32_t Chunk = 1u << 20;
    out.clear();
    while (out.size() < count) {
        const size_t have = out.size();
        const uint32_t want = std::min<uint32_t>(Chunk, count - static_cast<uint32_t>(have));
        out.resize(have + want);
        const uint32_t got = stream.Read(out.data() + have, want);
        // Trims the buffer to what really arrived. A short read just goes round again; only an
        // empty one fails, leaving the bytes read so far in the buffer.
        out.resize(have + got);
        if (got == 0) return false;
    }
    return true;
}

} // namespace torivela
