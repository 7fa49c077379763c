// The BMP file layout: the 14-byte file header, the 40-byte information header,
// compression codes and the little-endian field access shared by reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torivela {

inline constexpr uint16_t BmpSignature = 0x4D42; // "BM"
inline constexpr uint32_t BmpFileHeaderSize = 14;
inline constexpr uint32_t BmpInfoHeaderSize = 40;
inline constexpr uint32_t BmpMaxPaletteEntries = 256;

enum BmpCompression : uint32_t {
    BmpRgb = 0,
    BmpRle8 = 1,
    BmpRle4 = 2,
    BmpBitFields = 3,
};

struct BmpFileHeader {
    uint16_t type = BmpSignature;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;

    static BmpFileHeader Parse(std::span<const uint8_t, BmpFileHeaderSize> bytes);
    void AppendTo(std::vector<uint8_t>& out) const;
};

struct BmpInfoHeader {
    uint32_t size = BmpInfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = BmpRgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    static BmpInfoHeader Parse(std::span<const uint8_t, BmpInfoHeaderSize> bytes);
    void AppendTo(std::vector<uint8_t>& out) const;
};

// A palette entry as stored: blue, green, red, reserved.
struct BmpPaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

inline uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void AppendLe16(std::vector<uint8_t>& out, uint16_t value);
void AppendLe32(std::vector<uint8_t>& out, uint32_t value);

} // namespace torivela
