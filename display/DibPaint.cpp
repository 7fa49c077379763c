// Conversion of a DibImage's stored pixels (palette, run-length, 16-, 24- and
// 32-bit encodings) into the process's 16-bit pixel layout.
#include "display/DibImage.h"

#include "core/PixelFormat.h"
#include "display/Surface.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

// The byte-shuffle row conversion: chosen at run time on x86; in the web
// build, whose SSSE3 intrinsics are WebAssembly SIMD, always.
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define TORIVELA_PAINT_SSSE3 1
#define TORIVELA_PAINT_TARGET __attribute__((target("ssse3")))
#elif defined(__EMSCRIPTEN__) && defined(__SSSE3__)
#include <tmmintrin.h>
#define TORIVELA_PAINT_SSSE3 1
#define TORIVELA_PAINT_TARGET
#endif

namespace torivela {

namespace {

// One colour channel of a packed 16- or 32-bit pixel, widened to 8 bits by
// repeating its bits (a 5-bit 31 becomes 255), so PackRgb keeps its top bits.
class ChannelReader {
public:
    explicit ChannelReader(uint32_t mask)
        : mask(mask), shift(mask ? std::countr_zero(mask) : 0),
          width(mask ? std::popcount(mask) : 0) {}

    int32_t Read(uint32_t pixel) const {
        if (width == 0) return 0;
        uint32_t value = (pixel & mask) >> shift;
        if (width >= 8) return static_cast<int32_t>(value >> (width - 8));
        uint32_t widened = 0;
        int filled = 0;
        for (; filled < 8; filled += width)
            widened = (widened << width) | value;
        return static_cast<int32_t>(widened >> (filled - 8));
    }

private:
    uint32_t mask;
    int shift;
    int width;
};

// Writes converted pixels into the surface, dropping those outside it.
class PixelSink {
public:
    PixelSink(Surface& surface, int32_t width, int32_t height)
        : surface(surface), width(std::min(width, surface.Width())),
          height(std::min(height, surface.Height())) {}

    bool RowInside(int32_t y) const { return y >= 0 && y < height; }
    void Put(int32_t x, int32_t y, uint16_t pixel) {
        if (x >= 0 && x < width && RowInside(y)) surface.Row(y)[x] = pixel;
    }
    int32_t Width() const { return width; }
    uint16_t* Row(int32_t y) { return surface.Row(y); }

private:
    Surface& surface;
    int32_t width;
    int32_t height;
};

std::array<uint16_t, 256> PaletteColours(std::span<const BmpPaletteEntry> palette,
                                         const PixelFormat& format) {
    // Indices past the stored palette show black.
    std::array<uint16_t, 256> colours{};
    for (size_t i = 0; i < palette.size() && i < colours.size(); ++i)
        colours[i] = format.PackRgb(palette[i].red, palette[i].green, palette[i].blue);
    return colours;
}

using ChannelTable = std::array<uint16_t, 256>;

// Whether each channel's table is its byte shifted left and masked, blue's its
// top five bits: the 5-6-5 and 5-5-5 layouts, where every channel keeps its
// top five bits.
template <int RedLeft, uint32_t RedMask, int GreenLeft, uint32_t GreenMask>
bool TablesAreShifts(const ChannelTable& red, const ChannelTable& green, const ChannelTable& blue) {
    for (uint32_t v = 0; v < 256; ++v) {
        if (red[v] != ((v << RedLeft) & RedMask) || green[v] != ((v << GreenLeft) & GreenMask) ||
            blue[v] != (v >> 3))
            return false;
    }
    return true;
}

#if defined(TORIVELA_PAINT_SSSE3)
// Four pixels of blue, green, red bytes (Step apart) at a time: a byte shuffle
// gives each its own 32-bit lane (blue low), where shifts and masks place the
// channels as the tables do; a second shuffle packs the four results. Returns
// how many pixels it converted (the rest go through the tables): a 3-byte
// step reads 16 bytes for 12, so it stops while that fits in the row.
template <int RedLeft, uint32_t RedMask, int GreenLeft, uint32_t GreenMask, int Step>
TORIVELA_PAINT_TARGET int32_t ConvertRowSsse3(const uint8_t* src, uint16_t* row, int32_t width) {
    const __m128i spread =
        Step == 3 ? _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)
                  : _mm_setr_epi8(0, 1, 2, -1, 4, 5, 6, -1, 8, 9, 10, -1, 12, 13, 14, -1);
    const __m128i pack = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i redMask = _mm_set1_epi32(static_cast<int>(RedMask));
    const __m128i greenMask = _mm_set1_epi32(static_cast<int>(GreenMask));
    const __m128i blueMask = _mm_set1_epi32(0x1F);
    const int32_t last = Step == 3 ? width - 6 : width - 4;
    int32_t x = 0;
    for (; x <= last; x += 4) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<size_t>(Step) * x));
        const __m128i v = _mm_shuffle_epi8(bytes, spread);
        const __m128i r = _mm_and_si128(_mm_srli_epi32(v, 16 - RedLeft), redMask);
        const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 8 - GreenLeft), greenMask);
        const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 3), blueMask);
        const __m128i pixels = _mm_shuffle_epi8(_mm_or_si128(_mm_or_si128(r, g), b), pack);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), pixels);
    }
    return x;
}

using RowConverter = int32_t (*)(const uint8_t*, uint16_t*, int32_t);

template <int RedLeft, uint32_t RedMask, int GreenLeft, uint32_t GreenMask>
RowConverter ConverterFor(size_t step) {
    return step == 3 ? ConvertRowSsse3<RedLeft, RedMask, GreenLeft, GreenMask, 3>
                     : ConvertRowSsse3<RedLeft, RedMask, GreenLeft, GreenMask, 4>;
}

// The vector form of the tables where the processor and the layout allow.
RowConverter ChooseRowConverter(const ChannelTable& red, const ChannelTable& green,
                                const ChannelTable& blue, size_t step) {
#if !defined(__EMSCRIPTEN__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("ssse3")) return nullptr;
#endif
    if (TablesAreShifts<8, 0xF800, 3, 0x07C0>(red, green, blue))
        return ConverterFor<8, 0xF800, 3, 0x07C0>(step);
    if (TablesAreShifts<7, 0x7C00, 2, 0x03E0>(red, green, blue))
        return ConverterFor<7, 0x7C00, 2, 0x03E0>(step);
    return nullptr;
}
#endif

// Plain 24- and 32-bit pictures (blue, green, red bytes) through one table per
// channel: PackRgb places each channel on its own (a channel of 0 adds no
// bits), so PackRgb(r, g, b) is PackRgb(r, 0, 0) | PackRgb(0, g, 0) | PackRgb(0, 0, b).
bool PaintBgrThroughTables(const DibImage& dib, PixelSink& sink, const PixelFormat& format) {
    const BmpInfoHeader& info = dib.Info();
    const bool plain =
        info.bitCount == 24 || (info.bitCount == 32 && info.compression != BmpBitFields);
    if (!plain) return false;
    ChannelTable red, green, blue;
    for (int32_t v = 0; v < 256; ++v) {
        red[static_cast<size_t>(v)] = format.PackRgb(v, 0, 0);
        green[static_cast<size_t>(v)] = format.PackRgb(0, v, 0);
        blue[static_cast<size_t>(v)] = format.PackRgb(0, 0, v);
    }
    const int32_t rows = info.height < 0 ? -info.height : info.height;
    const int32_t width = sink.Width();
    const bool topDown = info.height < 0;
    const size_t stride = DibImage::RowStride(info.width, info.bitCount);
    const size_t step = info.bitCount / 8;
    const uint8_t* data = dib.Bits().data();
#if defined(TORIVELA_PAINT_SSSE3)
    const RowConverter convert = ChooseRowConverter(red, green, blue, step);
#endif
    // Rows the file did not hold stay as the surface was: black.
    for (int32_t r = 0; r < std::min(rows, dib.StoredRows()); ++r) {
        const int32_t y = topDown ? r : rows - 1 - r;
        if (!sink.RowInside(y)) continue;
        const uint8_t* src = data + static_cast<size_t>(r) * stride;
        uint16_t* row = sink.Row(y);
        int32_t x = 0;
#if defined(TORIVELA_PAINT_SSSE3)
        if (convert) {
            x = convert(src, row, width);
            src += step * static_cast<size_t>(x);
        }
#endif
        for (; x < width; ++x, src += step)
            row[x] = static_cast<uint16_t>(red[src[2]] | green[src[1]] | blue[src[0]]);
    }
    return true;
}

void PaintUncompressed(const DibImage& dib, PixelSink& sink, const PixelFormat& format) {
    if (PaintBgrThroughTables(dib, sink, format)) return;
    const BmpInfoHeader& info = dib.Info();
    const int32_t rows = info.height < 0 ? -info.height : info.height;
    const bool topDown = info.height < 0;
    const size_t stride = DibImage::RowStride(info.width, info.bitCount);
    const int32_t width = sink.Width();
    const auto colours = PaletteColours(dib.Palette(), format);
    const ChannelReader red(dib.BitMasks()[0]), green(dib.BitMasks()[1]), blue(dib.BitMasks()[2]);
    const uint8_t* data = dib.Bits().data();

    // Rows the file did not hold stay as the surface was: black.
    for (int32_t r = 0; r < std::min(rows, dib.StoredRows()); ++r) {
        const int32_t y = topDown ? r : rows - 1 - r;
        if (!sink.RowInside(y)) continue;
        const uint8_t* src = data + static_cast<size_t>(r) * stride;
        for (int32_t x = 0; x < width; ++x) {
            uint16_t pixel = 0;
            switch (info.bitCount) {
            case 1:
                pixel = colours[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                pixel = colours[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                pixel = colours[src[x]];
                break;
            case 16: {
                uint32_t v = ReadLe16(src + 2 * x);
                pixel = format.PackRgb(red.Read(v), green.Read(v), blue.Read(v));
                break;
            }
            case 32: { // bit fields; plain 24- and 32-bit pictures took the tables
                uint32_t v = ReadLe32(src + 4 * x);
                pixel = format.PackRgb(red.Read(v), green.Read(v), blue.Read(v));
                break;
            }
            }
            sink.Put(x, y, pixel);
        }
    }
}

// Decodes an RLE8 or RLE4 stream. Runs past the row end are cut, and the
// stream stops at its end-of-picture code, past the top row or at its last byte.
void PaintRunLength(const DibImage& dib, PixelSink& sink, const PixelFormat& format) {
    const BmpInfoHeader& info = dib.Info();
    const bool four = info.compression == BmpRle4;
    const int32_t rows = info.height;
    const auto colours = PaletteColours(dib.Palette(), format);
    std::span<const uint8_t> data = dib.Bits();
    size_t pos = 0;
    int64_t x = 0;
    int64_t row = 0; // stored row, 0 is the bottom
    auto put = [&](uint8_t index) {
        if (x < info.width)
            sink.Put(static_cast<int32_t>(x), rows - 1 - static_cast<int32_t>(row), colours[index]);
        ++x;
    };

    while (row < rows && pos + 2 <= data.size()) {
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta: move right and up
            if (pos + 2 > data.size()) break;
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
        } else { // absolute run of `value` pixels, padded to a 16-bit boundary
            const size_t bytes = four ? (value + 1u) / 2 : value;
            if (pos + bytes > data.size()) break;
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? data[pos + i / 2] & 0xF : data[pos + i / 2] >> 4)
                         : data[pos + i]);
            pos += (bytes + 1) & ~size_t{1};
        }
    }
}

} // namespace

void DibImage::PaintTo(Surface& surface) const {
    if (!surface.Valid() || bits.empty()) return;
    const PixelFormat& format = CurrentPixelFormat();
    const int32_t rows = info.height < 0 ? -info.height : info.height;
    PixelSink sink(surface, info.width, rows);
    surface.Lock(0, nullptr);
    if (info.compression == BmpRle8 || info.compression == BmpRle4)
        PaintRunLength(*this, sink, format);
    else
        PaintUncompressed(*this, sink, format);
    surface.Unlock(false);
}

} // namespace torivela
