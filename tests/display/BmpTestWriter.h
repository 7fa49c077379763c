// Builds BMP files for tests: every encoding with a 40-byte information header,
// from a picture given as true colours or palette indices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torivela::test {

struct TrueColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A picture in memory: width x height true colours, row 0 at the top; for
// palette encodings also the palette and each pixel's index.
struct TestPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<TrueColour> palette;
    std::vector<uint8_t> indices; // palette pictures only
    std::vector<TrueColour> colours;

    TrueColour At(int32_t x, int32_t y) const { return colours[y * width + x]; }
};

// A random picture; with `paletteSize` > 0 its colours come from a random
// palette of that many entries. Black and near-black (7, 3, 7) always occur.
TestPicture MakeTestPicture(int32_t width, int32_t height, int paletteSize, uint32_t seed);

enum class BmpEncoding {
    Pal1,
    Pal4,
    Pal8,
    Pal8TopDown,
    Rle4,
    Rle8,
    Rgb555,
    BitFields565,
    Rgb24,
    Rgb24TopDown,
    Rgb32,
    BitFields32,
    BitFields101010,
};

std::string EncodingName(BmpEncoding encoding);
// Palette entries the encoding needs (0 for direct colour).
int PaletteSizeFor(BmpEncoding encoding);

// The raw parts of a BMP file; Bytes() lays them out with correct headers.
struct BmpParts {
    int32_t width = 0;
    int32_t height = 0; // negative: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::optional<std::array<uint32_t, 3>> masks;
    std::vector<TrueColour> palette;
    std::optional<uint32_t> clrUsed;   // default: the palette size
    std::optional<uint32_t> sizeImage; // default: the data size
    std::vector<uint8_t> data;

    std::vector<uint8_t> Bytes() const;
};

BmpParts EncodeBmp(const TestPicture& picture, BmpEncoding encoding);

} // namespace torivela::test
