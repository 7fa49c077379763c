// DibImage: a BMP file held in memory as read (information header, colour
// table, pixel data), its conversion into a 16-bit surface, and the capture of
// a surface as a 24-bit BMP for screenshots.
#pragma once

#include "display/BmpFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace torivela {

class FileStream;
class PackArchive;
class Surface;

class DibImage {
public:
    // Largest picture a run-length stream may describe: pixels per byte of data.
    // A run covers at most 255 pixels with two bytes, so real files stay far below.
    static constexpr uint64_t MaxRlePixelsPerByte = 256;
    // An uncompressed picture cut short loads however little of it the file
    // holds up to this many pixels (a megapixel: larger than any screen the
    // game draws); a larger one needs a byte of pixel data per
    // MaxRlePixelsPerByte pixels, so a few bytes never claim a huge surface.
    static constexpr uint64_t MaxPixelsWithoutData = 1024 * 1024;

    bool LoadFile(const std::string& path);
    bool LoadFromPack(PackArchive& pack, const std::string& name);
    // Reads a whole BMP with a 40-byte information header. Fails, holding
    // nothing, when the header's sizes, counts, offsets or encoding do not fit.
    // Pixel data cut short, or a biSizeImage at odds with the rows, is read as
    // far as it goes (the missing rows black) and leaves a Notice. The two
    // loads report such a notice on stderr, once per file.
    bool Read(FileStream& stream);

    // Converts the picture into `surface` with its top-left corner at (0, 0), in
    // the process's 16-bit layout: each channel keeps its top bits, as PackRgb
    // does, so black stays pixel 0. Pixels outside the surface are dropped;
    // pixels a run-length stream skips or leaves out are not written.
    void PaintTo(Surface& surface) const;

    // Makes a 24-bit bottom-up picture of the surface's pixels.
    void CaptureSurface(Surface& surface);
    // Writes the picture as a BMP file; false when the file cannot be created.
    bool WriteFile(const std::string& path) const;
    // The file's bytes as WriteFile writes them.
    std::vector<uint8_t> Encode() const;

    void Clear();

    const BmpInfoHeader& Info() const { return info; }
    std::span<const BmpPaletteEntry> Palette() const { return palette; }
    // Red, green and blue masks of a bit-field picture.
    const std::array<uint32_t, 3>& BitMasks() const { return masks; }
    std::span<const uint8_t> Bits() const { return bits; }
    int32_t PaletteCount() const { return static_cast<int32_t>(palette.size()); }
    int32_t Width() const { return info.width; }
    int32_t Height() const { return info.height; }
    uint32_t ImageSize() const { return info.sizeImage; }
    // Rows of an uncompressed picture whose data the file holds, in stored order.
    int32_t StoredRows() const { return storedRows; }
    // What the last successful Read had to make up for, or empty.
    const std::string& Notice() const { return notice; }
    // Why the last Read failed.
    const std::string& Failure() const { return failure; }

    // Bytes of one stored row of an uncompressed picture (padded to 4 bytes).
    static uint64_t RowStride(int32_t width, uint32_t bitCount);

private:
    bool Fail(std::string why);
    bool ValidateHeader();
    bool TakePixelBytes(FileStream& stream, uint32_t length);

    BmpInfoHeader info;
    std::array<uint32_t, 3> masks{};
    std::vector<BmpPaletteEntry> palette;
    // The pixel data: a view of the decoded file's own block when it came from
    // memory (a pack entry), else of ownBits.
    std::span<const uint8_t> bits;
    std::unique_ptr<uint8_t[]> sourceBlock;
    std::vector<uint8_t> ownBits;
    int32_t storedRows = 0;
    std::string notice;
    std::string failure;
};

} // namespace torivela
