// LZSS encoding and decoding of pack entries, and the Huffman-staged variant.
#include "resource/LzssCodec.h"

#include "resource/HuffmanEncoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace torivela {

namespace {

constexpr int Nil = LzssWindowSize;
constexpr uint32_t WindowMask = LzssWindowSize - 1;

// Stream bytes straight from a buffer.
class RawSource {
public:
    RawSource(const uint8_t* data, uint32_t size) : data(data), size(size) {}
    bool Next(uint8_t& byte) {
        if (pos >= size) return false;
        byte = data[pos++];
        return true;
    }
    // True when `n` more bytes can be taken without checks.
    bool HasAtLeast(uint32_t n) const { return size - pos >= n; }
    uint8_t Take() { return data[pos++]; }
    // The bytes at hand, to be read in place and then skipped.
    const uint8_t* Data() const { return data + pos; }
    size_t Available() const { return size - pos; }
    void Skip(size_t n) { pos += static_cast<uint32_t>(n); }

private:
    const uint8_t* data;
    uint32_t size;
    uint32_t pos = 0;
};

// Stream bytes from the Huffman stage, taken a decoded block at a time so that
// the LZSS loop reads them from a buffer as it reads raw streams.
class HuffmanSource {
public:
    explicit HuffmanSource(HuffmanDecoder& decoder) : decoder(decoder) {}
    bool Next(uint8_t& byte) {
        if (pos == end && !FillBlock()) return false;
        byte = *pos++;
        return true;
    }
    bool HasAtLeast(uint32_t n) const { return static_cast<size_t>(end - pos) >= n; }
    uint8_t Take() { return *pos++; }
    const uint8_t* Data() const { return pos; }
    size_t Available() const { return static_cast<size_t>(end - pos); }
    void Skip(size_t n) { pos += n; }

private:
    bool FillBlock() {
        std::span<const uint8_t> block = decoder.NextBlock();
        pos = block.data();
        end = pos + block.size();
        return !block.empty();
    }

    HuffmanDecoder& decoder;
    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;
};

// The most input a flag group takes (its flag byte and eight matches) and the
// output room a group needs in the fast loop: eight longest matches and the
// bytes a match copy writes past its end.
constexpr size_t GroupBytes = 17;
constexpr uint32_t CopyOverrun = 16;
constexpr uint32_t GroupRoom = 8 * LzssMaxMatch + CopyOverrun;

// A match of `length` bytes from `distance` back, all of it inside the output.
// Copies move whole 16- or 8-byte pieces whose source bytes are already final,
// so bytes past the match's end are written too (the next items overwrite
// them): up to 24 bytes in all.
inline void CopyMatch(uint8_t* dst, uint32_t distance, uint32_t length) {
    const uint8_t* src = dst - distance;
    if (distance >= 16) {
        std::memcpy(dst, src, 16);
        if (length > 16) std::memcpy(dst + 16, src + 16, 2);
    } else if (distance >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        if (length > 16) std::memcpy(dst + 16, src + 16, 2);
    } else if constexpr (std::endian::native != std::endian::little) {
        for (uint32_t k = 0; k < length; ++k)
            dst[k] = src[k];
    } else {
        // A period shorter than a piece (a repeated pixel, a run of one
        // byte): its bytes, read once, are repeated in a register, each
        // 8-byte piece starting where the period stands at that point.
        struct Period {
            uint64_t mask;   // the period's bytes
            uint64_t repeat; // a 1 at the start of each period in 8 bytes
            uint8_t second;  // where the period stands at byte 8
            uint8_t third;   // and at byte 16
        };
        static constexpr Period Periods[8] = {
            {0, 0, 0, 0},
            {0xFF, 0x0101010101010101u, 0, 0},
            {0xFFFF, 0x0001000100010001u, 0, 0},
            {0xFFFFFF, 0x0001000001000001u, 2, 1},
            {0xFFFFFFFF, 0x0000000100000001u, 0, 0},
            {0xFFFFFFFFFFu, 0x0000010000000001u, 3, 1},
            {0xFFFFFFFFFFFFu, 0x0001000000000001u, 2, 4},
            {0xFFFFFFFFFFFFFFu, 0x0100000000000001u, 1, 2},
        };
        const Period& period = Periods[distance];
        const uint32_t bits = 8 * distance;
        uint64_t bytes;
        std::memcpy(&bytes, src, 8);
        bytes &= period.mask;
        // Eight bytes of the period from its byte `at` on (bytes in memory
        // order, the first lowest; the repeats never overlap, so the product
        // carries nothing).
        auto piece = [&](uint32_t at) {
            const uint64_t turned =
                at ? ((bytes >> (8 * at)) | (bytes << (bits - 8 * at))) & period.mask : bytes;
            return turned * period.repeat;
        };
        const uint64_t first = piece(0);
        std::memcpy(dst, &first, 8);
        if (length > 8) {
            const uint64_t second = piece(period.second);
            std::memcpy(dst + 8, &second, 8);
        }
        if (length > 16) {
            const uint64_t third = piece(period.third);
            std::memcpy(dst + 16, &third, 8);
        }
    }
}

// Whole flag groups read in place from the source while it holds a group's
// longest form and the output has a group's room. Starts and ends at a group
// boundary; returns the new output position.
template <typename Source>
uint32_t DecodeGroups(Source& source, uint8_t* out, uint32_t o, uint32_t capacity) {
    if (source.Available() < GroupBytes) return o;
    const uint8_t* const start = source.Data();
    const uint8_t* const last = start + source.Available() - GroupBytes;
    const uint8_t* p = start;
    while (p <= last && capacity - o >= GroupRoom) {
        uint32_t flags = *p++;
        for (int k = 0; k < 8; ++k, flags >>= 1) {
            if (flags & 1) {
                out[o++] = *p++;
                continue;
            }
            const uint32_t position = p[0] | ((p[1] & 0xF0u) << 4);
            const uint32_t length = (p[1] & 15u) + 3;
            p += 2;
            uint32_t distance = (o + LzssStartPosition - position) & WindowMask;
            if (distance == 0) distance = LzssWindowSize;
            if (distance <= o) {
                CopyMatch(out + o, distance, length);
            } else {
                // Reaches back before the first output byte, into the zeroed window.
                for (uint32_t k2 = 0; k2 < length; ++k2) {
                    const int64_t i = static_cast<int64_t>(o) - distance + k2;
                    out[o + k2] = i < 0 ? 0 : out[i];
                }
            }
            o += length;
        }
    }
    source.Skip(static_cast<size_t>(p - start));
    return o;
}

// Decodes an LZSS stream into `out`. The ring window is never materialised
// while the output has room: window position (LzssStartPosition + i) holds
// output byte i, and positions before the first output byte hold the zeros the
// window starts with. Once an item might not fit, decoding continues on a real
// ring window so that output past the capacity is dropped exactly as the
// format demands; decoding stops when the capacity is reached, since nothing
// later could change the result. Returns how many bytes it decoded, from the
// start; a match copy may have written up to CopyOverrun bytes past them.
template <typename Source> uint32_t DecodeLzss(Source& source, uint8_t* out, uint32_t capacity) {
    uint32_t flags = 0;
    uint32_t o = 0;

    while (capacity - o >= LzssMaxMatch) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            // At a group boundary: whole groups in place while they fit.
            o = DecodeGroups(source, out, o, capacity);
            if (capacity - o < LzssMaxMatch) break;
            uint8_t b;
            if (!source.Next(b)) return o;
            flags = b | 0xFF00u;
        }
        if (flags & 1) {
            uint8_t c;
            if (!source.Next(c)) return o;
            out[o++] = c;
            continue;
        }
        uint8_t b0, b1;
        if (source.HasAtLeast(2)) {
            b0 = source.Take();
            b1 = source.Take();
        } else if (!source.Next(b0) || !source.Next(b1)) {
            return o;
        }
        uint32_t position = b0 | ((b1 & 0xF0u) << 4);
        uint32_t length = (b1 & 15u) + 3;
        uint32_t distance = (o + LzssStartPosition - position) & WindowMask;
        if (distance == 0) distance = LzssWindowSize;
        uint8_t* dst = out + o;
        if (distance <= o) {
            const uint8_t* src = dst - distance;
            if (distance >= length) {
                std::memcpy(dst, src, length);
            } else {
                for (uint32_t k = 0; k < length; ++k)
                    dst[k] = src[k];
            }
        } else {
            // Reaches back before the first output byte, into the zeroed window.
            for (uint32_t k = 0; k < length; ++k) {
                int64_t i = static_cast<int64_t>(o) - distance + k;
                dst[k] = i < 0 ? 0 : out[i];
            }
        }
        o += length;
    }

    // Near the capacity: rebuild the ring window from the last output bytes.
    std::array<uint8_t, LzssWindowSize> window{};
    for (uint32_t k = 0; k < LzssWindowSize; ++k) {
        int64_t i = static_cast<int64_t>(o) - LzssWindowSize + k;
        window[(LzssStartPosition + i) & WindowMask] = i < 0 ? 0 : out[i];
    }
    uint32_t r = (LzssStartPosition + o) & WindowMask;
    while (o < capacity) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            uint8_t b;
            if (!source.Next(b)) return o;
            flags = b | 0xFF00u;
        }
        if (flags & 1) {
            uint8_t c;
            if (!source.Next(c)) return o;
            out[o++] = c;
            window[r] = c;
            r = (r + 1) & WindowMask;
            continue;
        }
        uint8_t b0, b1;
        if (!source.Next(b0) || !source.Next(b1)) return o;
        uint32_t position = b0 | ((b1 & 0xF0u) << 4);
        uint32_t length = (b1 & 15u) + 3;
        for (uint32_t k = 0; k < length; ++k) {
            uint8_t c = window[(position + k) & WindowMask];
            if (o < capacity) out[o++] = c;
            window[r] = c;
            r = (r + 1) & WindowMask;
        }
    }
    return o;
}

// Decodes into a block whose bytes the stream does not reach are zero (also
// those a match copy wrote past the last item).
template <typename Source> void DecodeBlock(Source& source, uint8_t* out, uint32_t capacity) {
    const uint32_t produced = DecodeLzss(source, out, capacity);
    // An empty block may have no storage at all.
    if (produced < capacity) std::memset(out + produced, 0, capacity - produced);
}

// Left unfilled: decoders and the encoder write every byte they hand out.
Block NewBlock(uint32_t size) {
    return Block(new uint8_t[size == 0 ? 1 : size]);
}

} // namespace

LzssCodec::LzssCodec() = default;
LzssCodec::~LzssCodec() = default;

void LzssCodec::Finish() {}

void LzssCodec::Reset() {
    Finish();
    codeSize = 0;
    input = nullptr;
    inputSize = 0;
    inputPos = 0;
    output.reset();
    outputCapacity = 0;
    outputPos = 0;
}

void LzssCodec::BeginDecode(const uint8_t* in, uint32_t inputLength, uint32_t decodedLength) {
    Reset();
    input = in;
    inputSize = inputLength;
    output = NewBlock(decodedLength);
    outputCapacity = decodedLength;
}

Block LzssCodec::Decode() {
    RawSource source(input, inputSize);
    DecodeBlock(source, output.get(), outputCapacity);
    outputPos = outputCapacity;
    return std::move(output);
}

void LzssCodec::BeginEncode(const uint8_t* in, uint32_t length) {
    Reset();
    if (tree) {
        *tree = MatchTree{};
    } else {
        tree = std::make_unique<MatchTree>();
    }
    input = in;
    inputSize = length;
    // Worst case: one flag byte per eight literals, plus a last flag byte.
    outputCapacity = length + length / 8 + 2;
    output = NewBlock(outputCapacity);
}

// Inserts window position r into the tree of its first byte, recording the
// longest match met on the way. A node matching all 18 bytes is replaced by r.
void LzssCodec::InsertNode(int r) {
    auto& [window, matchPosition, matchLength, parent, left, right] = *tree;
    int cmp = 1;
    const uint8_t* key = &window[r];
    int p = LzssWindowSize + 1 + key[0];
    right[r] = left[r] = Nil;
    matchLength = 0;
    for (;;) {
        if (cmp >= 0) {
            if (right[p] == Nil) {
                right[p] = r;
                parent[r] = p;
                return;
            }
            p = right[p];
        } else {
            if (left[p] == Nil) {
                left[p] = r;
                parent[r] = p;
                return;
            }
            p = left[p];
        }
        int i = 1;
        for (; i < LzssMaxMatch; ++i) {
            cmp = key[i] - window[p + i];
            if (cmp != 0) break;
        }
        if (i > matchLength) {
            matchPosition = p;
            matchLength = i;
            if (matchLength >= LzssMaxMatch) break;
        }
    }
    parent[r] = parent[p];
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = r;
    parent[right[p]] = r;
    if (right[parent[p]] == p) {
        right[parent[p]] = r;
    } else {
        left[parent[p]] = r;
    }
    parent[p] = Nil;
}

void LzssCodec::DeleteNode(int p) {
    auto& [window, matchPosition, matchLength, parent, left, right] = *tree;
    if (parent[p] == Nil) return;
    int q;
    if (right[p] == Nil) {
        q = left[p];
    } else if (left[p] == Nil) {
        q = right[p];
    } else {
        q = left[p];
        if (right[q] != Nil) {
            do {
                q = right[q];
            } while (right[q] != Nil);
            right[parent[q]] = left[q];
            parent[left[q]] = parent[q];
            left[q] = left[p];
            parent[left[p]] = q;
        }
        right[q] = right[p];
        parent[right[p]] = q;
    }
    parent[q] = parent[p];
    if (right[parent[p]] == p) {
        right[parent[p]] = q;
    } else {
        left[parent[p]] = q;
    }
    parent[p] = Nil;
}

uint32_t LzssCodec::Encode(Block& out) {
    out.reset();
    if (!tree) return 0;
    auto& [window, matchPosition, matchLength, parent, left, right] = *tree;
    for (int i = LzssWindowSize + 1; i <= LzssWindowSize + 256; ++i)
        right[i] = Nil;
    for (int i = 0; i < LzssWindowSize; ++i)
        parent[i] = Nil;

    auto emitGroup = [&](const uint8_t* group, uint32_t size) {
        std::memcpy(output.get() + outputPos, group, size);
        outputPos += size;
        codeSize += size;
    };

    uint8_t group[17] = {0};
    uint32_t groupSize = 1;
    uint8_t mask = 1;
    int s = 0;
    int r = LzssStartPosition;
    int len = 0;
    while (len < LzssMaxMatch && inputPos < inputSize)
        window[r + len++] = input[inputPos++];
    if (len == 0) return 0;
    for (int i = 1; i <= LzssMaxMatch; ++i)
        InsertNode(r - i);
    InsertNode(r);
    do {
        if (matchLength > len) matchLength = len;
        if (matchLength <= LzssThreshold) {
            matchLength = 1;
            group[0] |= mask;
            group[groupSize++] = window[r];
        } else {
            group[groupSize++] = static_cast<uint8_t>(matchPosition);
            group[groupSize++] = static_cast<uint8_t>(((matchPosition >> 4) & 0xF0) |
                                                      (matchLength - (LzssThreshold + 1)));
        }
        mask = static_cast<uint8_t>(mask << 1);
        if (mask == 0) {
            emitGroup(group, groupSize);
            group[0] = 0;
            groupSize = 1;
            mask = 1;
        }
        int lastMatchLength = matchLength;
        int i = 0;
        for (; i < lastMatchLength && inputPos < inputSize; ++i) {
            DeleteNode(s);
            uint8_t c = input[inputPos++];
            window[s] = c;
            if (s < LzssMaxMatch - 1) window[s + LzssWindowSize] = c;
            s = (s + 1) & WindowMask;
            r = (r + 1) & WindowMask;
            InsertNode(r);
        }
        for (; i < lastMatchLength; ++i) {
            DeleteNode(s);
            s = (s + 1) & WindowMask;
            r = (r + 1) & WindowMask;
            if (--len) InsertNode(r);
        }
    } while (len > 0);
    if (groupSize > 1) emitGroup(group, groupSize);
    out = std::move(output);
    return outputPos;
}

LzssHuffmanCodec::LzssHuffmanCodec() = default;
LzssHuffmanCodec::~LzssHuffmanCodec() = default;

void LzssHuffmanCodec::Finish() {
    huffman.reset();
}

void LzssHuffmanCodec::BeginEncode(const uint8_t* in, uint32_t length) {
    LzssCodec::BeginEncode(in, length);
}

void LzssHuffmanCodec::BeginDecode(const uint8_t* in, uint32_t inputLength,
                                   uint32_t decodedLength) {
    LzssCodec::BeginDecode(in, inputLength, decodedLength);
}

Block LzssHuffmanCodec::DecodeHuffman(uint32_t symbolCount) {
    huffman = std::make_unique<HuffmanDecoder>(input, inputSize, symbolCount);
    HuffmanSource source(*huffman);
    DecodeBlock(source, output.get(), outputCapacity);
    outputPos = outputCapacity;
    return std::move(output);
}

std::vector<uint8_t> LzssDecode(std::span<const uint8_t> stream, uint32_t decodedLength) {
    std::vector<uint8_t> out(decodedLength);
    RawSource source(stream.data(), static_cast<uint32_t>(stream.size()));
    DecodeBlock(source, out.data(), decodedLength);
    return out;
}

std::vector<uint8_t> LzssHuffmanDecode(std::span<const uint8_t> stream, uint32_t symbolCount,
                                       uint32_t decodedLength) {
    std::vector<uint8_t> out(decodedLength);
    HuffmanDecoder decoder(stream.data(), static_cast<uint32_t>(stream.size()), symbolCount);
    HuffmanSource source(decoder);
    DecodeBlock(source, out.data(), decodedLength);
    return out;
}

std::vector<uint8_t> LzssEncode(std::span<const uint8_t> data) {
    auto codec = std::make_unique<LzssCodec>();
    codec->BeginEncode(data.data(), static_cast<uint32_t>(data.size()));
    Block block;
    uint32_t size = codec->Encode(block);
    return block ? std::vector<uint8_t>(block.get(), block.get() + size) : std::vector<uint8_t>{};
}

HuffmanPacked LzssHuffmanEncode(std::span<const uint8_t> data) {
    std::vector<uint8_t> stream = LzssEncode(data);
    HuffmanPacked packed;
    packed.symbolCount = static_cast<uint32_t>(stream.size());
    packed.bytes = HuffmanEncode(stream);
    return packed;
}

} // namespace torivela
