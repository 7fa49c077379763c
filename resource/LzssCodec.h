// LZSS compression of pack entries (4096-byte window, matches of 3 to 18 bytes)
// and its variant whose LZSS stream is coded with a static Huffman code.
//
// The codec objects are reused for every entry of a pack: BeginDecode resets
// them, Decode / DecodeHuffman hand the finished block to the caller. The
// free functions at the end are the same codecs as plain byte-to-byte calls.
#pragma once

#include "resource/HuffmanDecoder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace torivela {

inline constexpr int LzssWindowSize = 4096;
inline constexpr int LzssMaxMatch = 18;
inline constexpr int LzssThreshold = 2;
inline constexpr int LzssStartPosition = LzssWindowSize - LzssMaxMatch; // 4078

using Block = std::unique_ptr<uint8_t[]>;

class LzssCodec {
public:
    LzssCodec();
    virtual ~LzssCodec();
    LzssCodec(const LzssCodec&) = delete;
    LzssCodec& operator=(const LzssCodec&) = delete;

    // Compresses the input given to BeginEncode. Returns the size of the coded
    // stream and hands its block to `out` (no block and size 0 for empty input).
    virtual uint32_t Encode(Block& out);
    // Decodes the input given to BeginDecode into a block of the decoded length.
    virtual Block Decode();
    virtual void Finish();
    virtual void Reset();
    virtual void BeginEncode(const uint8_t* input, uint32_t length);
    virtual void BeginDecode(const uint8_t* input, uint32_t inputLength, uint32_t decodedLength);

    uint32_t CodeSize() const { return codeSize; }

protected:
    uint32_t codeSize = 0;
    const uint8_t* input = nullptr;
    uint32_t inputSize = 0;
    uint32_t inputPos = 0;
    Block output;
    uint32_t outputCapacity = 0;
    uint32_t outputPos = 0;

private:
    // The encoder's window and binary search trees of earlier strings (about
    // 50 KB), made by the first BeginEncode: decoding never needs them.
    struct MatchTree {
        std::array<uint8_t, LzssWindowSize + LzssMaxMatch - 1> window{};
        int32_t matchPosition = 0;
        int32_t matchLength = 0;
        std::array<int32_t, LzssWindowSize + 1> parent{};
        std::array<int32_t, LzssWindowSize + 1> left{};
        std::array<int32_t, LzssWindowSize + 257> right{};
    };

    void InsertNode(int r);
    void DeleteNode(int p);

    std::unique_ptr<MatchTree> tree;
};

class LzssHuffmanCodec : public LzssCodec {
public:
    LzssHuffmanCodec();
    ~LzssHuffmanCodec() override;

    void Finish() override;
    void BeginEncode(const uint8_t* input, uint32_t length) override;
    void BeginDecode(const uint8_t* input, uint32_t inputLength, uint32_t decodedLength) override;

    // Decodes `symbolCount` LZSS-stream bytes through the Huffman stage and
    // returns the block of the decoded length given to BeginDecode.
    Block DecodeHuffman(uint32_t symbolCount);

private:
    std::unique_ptr<HuffmanDecoder> huffman;
};

// Plain-call forms. Decoders always return exactly `decodedLength` bytes; bytes
// the stream does not produce are zero, bytes beyond `decodedLength` are dropped.
std::vector<uint8_t> LzssDecode(std::span<const uint8_t> stream, uint32_t decodedLength);
std::vector<uint8_t> LzssEncode(std::span<const uint8_t> data);
std::vector<uint8_t> LzssHuffmanDecode(std::span<const uint8_t> stream, uint32_t symbolCount,
                                       uint32_t decodedLength);

// A method-2 entry's payload: the Huffman-coded LZSS stream of `data`, plus the
// symbol count (the LZSS stream's length) that the pack table records.
struct HuffmanPacked {
    std::vector<uint8_t> bytes;
    uint32_t symbolCount = 0;
};
HuffmanPacked LzssHuffmanEncode(std::span<const uint8_t> data);

} // namespace torivela
