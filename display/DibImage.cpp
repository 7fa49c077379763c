// Reading BMP files into a DibImage, capturing surfaces and writing BMP files.
#include "display/DibImage.h"

#include "display/Surface.h"
#include "resource/FileStream.h"
#include "resource/PackArchive.h"
#include "resource/StreamBytes.h"
#include "resource/ReportOnce.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace torivela {

namespace {

// A mask is usable when its set bits form one run (or it is empty).
bool IsContiguousMask(uint32_t mask) {
    // Returns early because countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0) return true;
    // Drops the trailing zeros, so a single run becomes 2^n - 1, which shares no bit with its
    // successor: 0x7C00 gives 0x1F, and 0x1F & 0x20 is 0. A split mask such as 0x5 leaves 0x5 &
    // 0x6 = 4 and is refused.
    uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

// Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
// = 3 words, so 12 bytes. The 64-bit product cannot overflow for a positive width.
uint64_t DibImage::RowStride(int32_t width, uint32_t bitCount) {
    return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
}

// Leaves `failure` alone, so Fail can clear first and then store its reason; Read resets it
// separately. The view in `bits` is dropped before the storage it may point into.
void DibImage::Clear() {
    info = BmpInfoHeader{};
    storedRows = 0;
    notice.clear();
    masks = {};
    palette.clear();
    bits = {};
    sourceBlock.reset();
    ownBits.clear();
    ownBits.shrink_to_fit();
}

// Pack entries are decoded into memory: their pixels are kept where they are.
bool DibImage::TakePixelBytes(FileStream& stream, uint32_t length) {
    // Either the stream's block is taken over or the bytes are copied into ownBits. The view is
    // set only after the copy, since filling the vector may move its storage.
    if (stream.HandOver(length, sourceBlock, bits)) return true;
    if (!ReadStreamBytes(stream, length, ownBits)) return false;
    bits = ownBits;
    return true;
}

// Returns false so that callers can leave with `return Fail(...)`, and empties the picture so that
// no half-read state survives a failure.
bool DibImage::Fail(std::string why) {
    Clear();
    failure = std::move(why);
    return false;
}

bool DibImage::LoadFile(const std::string& path) {
    FileStream stream;
    if (!stream.Open(path, false)) return Fail("cannot open the file");
    bool read = Read(stream);
    // A failed Read has its notice wiped by Fail, so only pictures that did load are reported
    // here.
    if (read && !notice.empty()) ReportOnce(path, notice);
    return read;
}

bool DibImage::LoadFromPack(PackArchive& pack, const std::string& name) {
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return Fail("no such entry");
    bool read = Read(stream);
    if (read && !notice.empty()) ReportOnce(pack.Path() + ": " + name, notice);
    return read;
}

// Sets the bounds that later arithmetic relies on: a width of at least 1 keeps the row stride
// above zero, and limited sides keep negating the height valid. It records the failure itself, so
// Read just returns false.
bool DibImage::ValidateHeader() {
    if (info.size != BmpInfoHeaderSize) return Fail("not a 40-byte information header");
    if (info.width < 1 || info.width > Surface::MaxSide) return Fail("bad width");
    // Widened before negating, because the lowest int32_t value has no positive counterpart in 32
    // bits.
    int64_t rows = info.height < 0 ? -int64_t{info.height} : info.height;
    if (rows < 1 || rows > Surface::MaxSide) return Fail("bad height");
    bool topDown = info.height < 0;
    switch (info.compression) {
    case BmpRgb:
        if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 16 &&
            info.bitCount != 24 && info.bitCount != 32)
            return Fail("unsupported bit depth");
        break;
    // Run-length pictures must be bottom-up: PaintRunLength takes info.height directly as its row
    // count.
    case BmpRle8:
        if (info.bitCount != 8 || topDown) return Fail("bad RLE8 picture");
        break;
    case BmpRle4:
        if (info.bitCount != 4 || topDown) return Fail("bad RLE4 picture");
        break;
    case BmpBitFields:
        if (info.bitCount != 16 && info.bitCount != 32) return Fail("bad bit-field picture");
        break;
    default:
        return Fail("unsupported compression");
    }
    return true;
}

// Reads strictly forward: file header, information header, masks, palette, then pixels. `consumed`
// counts the bytes taken so far, so every new table read before the pixels must be added to it.
bool DibImage::Read(FileStream& stream) {
    Clear();
    failure.clear();
    std::array<uint8_t, BmpFileHeaderSize> fileBytes{};
    if (stream.Read(fileBytes.data(), BmpFileHeaderSize) != BmpFileHeaderSize)
        return Fail("file too short");
    BmpFileHeader file = BmpFileHeader::Parse(fileBytes);
    if (file.type != BmpSignature) return Fail("not a BMP file");

    std::array<uint8_t, BmpInfoHeaderSize> infoBytes{};
    if (stream.Read(infoBytes.data(), BmpInfoHeaderSize) != BmpInfoHeaderSize)
        return Fail("file too short");
    info = BmpInfoHeader::Parse(infoBytes);
    if (!ValidateHeader()) return false;
    uint64_t consumed = BmpFileHeaderSize + BmpInfoHeaderSize;

    if (info.compression == BmpBitFields) {
        std::array<uint8_t, 12> maskBytes{};
        if (stream.Read(maskBytes.data(), 12) != 12) return Fail("file too short");
        for (int i = 0; i < 3; ++i) {
            masks[i] = ReadLe32(&maskBytes[4 * i]);
            if (!IsContiguousMask(masks[i])) return Fail("bad colour mask");
        }
        consumed += 12;
    } else if (info.compression == BmpRgb && info.bitCount == 16) {
        // Plain 16-bit files store no masks, so the 5-5-5 layout is filled in here and
        // PaintUncompressed can treat both 16-bit kinds alike.
        masks = {0x7C00, 0x03E0, 0x001F};
    }

    // Palette pictures without a count have the full 2^bits entries.
    uint32_t paletteCount = info.clrUsed;
    if (info.bitCount <= 8 && paletteCount == 0) paletteCount = 1u << info.bitCount;
    // Checked before the count is multiplied by 4 and used as a read length. It also covers deeper
    // pictures, which may carry a palette too.
    if (paletteCount > BmpMaxPaletteEntries) return Fail("palette too large");
    // Stores the resolved count, so the header Encode writes agrees with the palette that follows
    // it.
    info.clrUsed = paletteCount;
    std::vector<uint8_t> paletteBytes;
    if (!ReadStreamBytes(stream, paletteCount * 4, paletteBytes)) return Fail("palette cut short");
    palette.resize(paletteCount);
    for (uint32_t i = 0; i < paletteCount; ++i) {
        const uint8_t* p = &paletteBytes[4 * i];
        palette[i] = {p[0], p[1], p[2], p[3]};
    }
    consumed += paletteCount * 4;

    // The pixels start at the header's offset, or right after the colour table
    // when the offset points into it.
    uint64_t dataStart = std::max<uint64_t>(consumed, file.pixelOffset);
    // Also keeps the subtraction that yields `available` from wrapping below zero.
    if (dataStart > stream.Size()) return Fail("pixel offset past the end of the file");
    // Seek is given a signed 32-bit step, so a larger gap is crossed in pieces: 3,000,000,000
    // bytes take one step of 2,147,483,647 and one of 852,516,353.
    for (uint64_t gap = dataStart - consumed; gap > 0;) {
        const auto step = static_cast<int32_t>(std::min<uint64_t>(gap, INT32_MAX));
        stream.Seek(step, SeekOrigin::Current);
        gap -= static_cast<uint64_t>(step);
    }

    // Pixel data cut short, or a biSizeImage that disagrees with the rows, is
    // read as far as it goes when the header is sound: what is missing shows
    // black, and the notice tells a modder why.
    const uint64_t available = stream.Size() - dataStart;
    const uint64_t rows = info.height < 0 ? -int64_t{info.height} : info.height;
    if (info.compression == BmpRle8 || info.compression == BmpRle4) {
        // A zero size means the stream runs to the end of the file.
        uint64_t length = info.sizeImage == 0 ? available : info.sizeImage;
        if (length > available) {
            notice = "run-length data cut short (" + std::to_string(available) + " of " +
                     std::to_string(length) + " bytes); the rest is black";
            length = available;
        }
        // Stops a tiny stream from claiming a huge surface: 640 x 480 is 307,200 pixels and needs
        // at least 1,200 bytes. An empty stream fails here as well.
        if (rows * static_cast<uint64_t>(info.width) > length * MaxRlePixelsPerByte)
            return Fail("picture larger than its run-length data can describe");
        if (!TakePixelBytes(stream, static_cast<uint32_t>(length)))
            return Fail("pixel data cut short");
        // The size becomes what is really held. storedRows is simply the full height, as a
        // run-length stream has no fixed row size to count by.
        info.sizeImage = static_cast<uint32_t>(length);
        storedRows = static_cast<int32_t>(rows);
        return true;
    }
    const uint64_t stride = RowStride(info.width, info.bitCount);
    const uint64_t needed = stride * rows;
    const uint64_t length = std::min(needed, available);
    const uint64_t pixels = rows * static_cast<uint64_t>(info.width);
    // Up to MaxPixelsWithoutData any length passes, even zero. Beyond it the ratio applies:
    // 2,097,152 pixels need at least 8,192 bytes.
    if (pixels > MaxPixelsWithoutData && pixels > length * MaxRlePixelsPerByte)
        return Fail("picture far larger than its pixel data");
    if (length < needed) {
        notice = "pixel data cut short (" + std::to_string(length / stride) + " of " +
                 std::to_string(rows) + " rows); the missing rows are black";
    } else if (info.sizeImage != 0 && info.sizeImage != needed) {
        notice = "biSizeImage " + std::to_string(info.sizeImage) + " disagrees with its rows (" +
                 std::to_string(needed) + " bytes); read by its rows";
    }
    if (!TakePixelBytes(stream, static_cast<uint32_t>(length)))
        return Fail("pixel data cut short");
    // Only the rows held are painted; the rest of the surface stays black.
    info.sizeImage = static_cast<uint32_t>(length);
    // Counts whole rows only. With a 300-byte stride, 1,000 bytes give 3 rows; the last 100 bytes
    // stay in `bits` but are not painted.
    storedRows = static_cast<int32_t>(length / stride);
    return true;
}

void DibImage::CaptureSurface(Surface& surface) {
    Clear();
    info.width = surface.Width();
    info.height = surface.Height();
    info.bitCount = 24;
    uint64_t stride = RowStride(info.width, 24);
    info.sizeImage = static_cast<uint32_t>(stride * static_cast<uint64_t>(info.height));
    // Zero filling also sets the padding at each row's end, which the loop below never writes.
    // `bits` must be taken after this, once the storage is final.
    ownBits.assign(info.sizeImage, 0);
    bits = ownBits;
    storedRows = info.height;
    if (!surface.Valid()) return;
    surface.Lock(1, nullptr);
    const PixelFormat& format = CurrentPixelFormat();
    uint8_t* out = ownBits.data();
    // Walks the surface from its last row up while `out` moves forward, giving the bottom-up order
    // that a positive height stands for.
    for (int32_t y = info.height - 1; y >= 0; --y, out += stride) {
        const uint16_t* row = surface.Row(y);
        for (int32_t x = 0; x < info.width; ++x) {
            Rgb c = format.UnpackRgb(row[x]);
            out[3 * x] = static_cast<uint8_t>(c.blue);
            out[3 * x + 1] = static_cast<uint8_t>(c.green);
            out[3 * x + 2] = static_cast<uint8_t>(c.red);
        }
    }
    // Forced, because Unlock(false) leaves a mode 1 lock in place.
    surface.Unlock(true);
}

std::vector<uint8_t> DibImage::Encode() const {
    uint32_t tables = static_cast<uint32_t>(palette.size()) * 4;
    if (info.compression == BmpBitFields) tables += 12;
    BmpFileHeader file;
    // Computed from the tables actually written, so any gap the source file had before its pixels
    // is gone: 256 palette entries give 14 + 40 + 1,024 = 1,078.
    file.pixelOffset = BmpFileHeaderSize + BmpInfoHeaderSize + tables;
    file.fileSize = static_cast<uint32_t>(bits.size()) + file.pixelOffset;
    std::vector<uint8_t> out;
    out.reserve(file.fileSize);
    file.AppendTo(out);
    info.AppendTo(out);
    // Same order as Read expects: masks before palette. The masks filled in for plain 16-bit
    // pictures are not written.
    if (info.compression == BmpBitFields)
        for (uint32_t mask : masks)
            AppendLe32(out, mask);
    for (const auto& entry : palette) {
        out.insert(out.end(), {entry.blue, entry.green, entry.red, entry.reserved});
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

bool DibImage::WriteFile(const std::string& path) const {
    FileStream stream;
    if (!stream.Open(path, true)) return false;
    std::vector<uint8_t> bytes = Encode();
    uint32_t written = stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Close();
    // A short write also counts as failure.
    return written == bytes.size();
}

} // namespace torivela
