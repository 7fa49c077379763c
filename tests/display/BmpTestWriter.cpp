// The BMP fixture writer of the picture tests.
#include "display/BmpTestWriter.h"

#include <random>

namespace torivela::test {

namespace {

// Casts drop everything above bit 15, so Le32 can hand over each half of a word. Low byte goes
// first, as BMP stores integers.
void Le16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// Packs a colour into a bit-field pixel, keeping each channel's top bits.
uint32_t PackMasked(TrueColour c, const std::array<uint32_t, 3>& masks) {
    uint32_t out = 0;
    const uint8_t channels[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
        // Each mask must be non-zero and one unbroken run of bits: __builtin_ctz is undefined for
        // 0, and the bit count serves as the channel width.
        uint32_t mask = masks[i];
        int shift = __builtin_ctz(mask);
        int width = __builtin_popcount(mask);
        // Wider channels gain zero low bits and narrower ones lose their low bits. 200 under the
        // 5-bit mask 0xF800 becomes 200 >> 3 = 25, stored at bit 11 as 0xC800; under a 10-bit mask
        // it becomes 200 << 2 = 800.
        uint32_t value =
            width >= 8 ? uint32_t{channels[i]} << (width - 8) : channels[i] >> (8 - width);
        out |= value << shift;
    }
    return out;
}

// Fills the row begun at rowStart up to a multiple of four bytes, as BMP rows require: 13 pixels
// of 24 bits take 39 bytes and get one zero.
void PadRow(std::vector<uint8_t>& out, size_t rowStart) {
    while ((out.size() - rowStart) % 4)
        out.push_back(0);
}

// Stored row r of a picture: bottom-up unless top-down.
int32_t SourceRow(const TestPicture& p, int32_t r, bool topDown) {
    return topDown ? r : p.height - 1 - r;
}

// RLE8 / RLE4 of the index rows: runs for repeats, absolute runs for mixed
// stretches of three or more, an end-of-line after each row and an end mark.
std::vector<uint8_t> EncodeRle(const TestPicture& p, bool four) {
    std::vector<uint8_t> out;
    for (int32_t r = 0; r < p.height; ++r) {
        // Needs a picture made with a palette, since a true-colour one has no indices. Run-length
        // rows are stored bottom-up here, hence the fixed false.
        const uint8_t* row = &p.indices[SourceRow(p, r, false) * p.width];
        int32_t x = 0;
        while (x < p.width) {
            int32_t run = 1;
            // The count has to fit one byte, so a longer repeat is split into several runs of at
            // most 255.
            while (x + run < p.width && run < 255 && row[x + run] == row[x])
                ++run;
            if (run >= 2) {
                out.push_back(static_cast<uint8_t>(run));
                // RLE4 counts pixels, not bytes, and alternates between the two nibbles, so a run
                // of one colour repeats the index in both.
                out.push_back(four ? static_cast<uint8_t>(row[x] << 4 | row[x]) : row[x]);
                x += run;
                continue;
            }
            // Grows the stretch until the next pixel would start a repeat, leaving that repeat for
            // the run branch. In the row 1 2 3 4 4 it stops at three pixels; the last pixel of a
            // row has no successor and is always taken.
            int32_t literal = 1;
            while (x + literal < p.width && literal < 255 &&
                   (x + literal + 1 >= p.width || row[x + literal] != row[x + literal + 1]))
                ++literal;
            // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and delta,
            // so an absolute run cannot be shorter than three. One pixel is written as a run of 1
            // and the scan resumes at the next.
            if (literal < 3) {
                out.push_back(1);
                out.push_back(four ? static_cast<uint8_t>(row[x] << 4) : row[x]);
                ++x;
                continue;
            }
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(literal));
            size_t start = out.size();
            // The count above is in pixels while the bytes hold two each: five RLE4 pixels take
            // three bytes, the last with a zero low nibble.
            if (four) {
                for (int32_t i = 0; i < literal; i += 2)
                    out.push_back(static_cast<uint8_t>(row[x + i] << 4 |
                                                       (i + 1 < literal ? row[x + i + 1] : 0)));
            } else {
                out.insert(out.end(), row + x, row + x + literal);
            }
            // Absolute runs are padded to an even number of bytes; without this the reader would
            // take the next code from the wrong position.
            if ((out.size() - start) & 1) out.push_back(0);
            x += literal;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

} // namespace

// The same arguments give the same picture. A positive paletteSize fills palette, indices and
// colours; zero fills colours alone, so the result suits only the true-colour encodings. Indices
// are bytes, which limits the palette to 256 entries.
TestPicture MakeTestPicture(int32_t width, int32_t height, int paletteSize, uint32_t seed) {
    std::mt19937 rng(seed);
    auto random = [&]() {
        // Braces evaluate left to right, so red, green and blue take their draws in a fixed order.
        return TrueColour{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                          static_cast<uint8_t>(rng())};
    };
    TestPicture p;
    p.width = width;
    p.height = height;
    // Values around the 5-6-5 rounding edge: (7, 3, 7) packs to 0 because 7 >> 3 and 3 >> 2 are
    // both 0, while (8, 4, 8) gives 1 in each channel.
    const TrueColour specials[] = {{0, 0, 0}, {7, 3, 7}, {255, 255, 255}, {8, 4, 8}};
    if (paletteSize > 0) {
        for (int i = 0; i < paletteSize; ++i)
            p.palette.push_back(i < 4 ? specials[i] : random());
        for (int32_t i = 0; i < width * height; ++i) {
            // Short repeats so that run-length encodings use runs and literals.
            uint8_t index =
                (i % 7 < 3 && i > 1) ? p.indices.back() : static_cast<uint8_t>(rng() % paletteSize);
            // Overrides the draw for the first two pixels, which needs a palette of at least two
            // entries. Pixel 2 then copies index 1.
            if (i < 2) index = static_cast<uint8_t>(i); // black, then near-black
            p.indices.push_back(index);
            p.colours.push_back(p.palette[index]);
        }
    } else {
        for (int32_t i = 0; i < width * height; ++i)
            p.colours.push_back(i < 4 ? specials[i] : random());
    }
    return p;
}

std::string EncodingName(BmpEncoding e) {
    switch (e) {
    case BmpEncoding::Pal1:
        return "Pal1";
    case BmpEncoding::Pal4:
        return "Pal4";
    case BmpEncoding::Pal8:
        return "Pal8";
    case BmpEncoding::Pal8TopDown:
        return "Pal8TopDown";
    case BmpEncoding::Rle4:
        return "Rle4";
    case BmpEncoding::Rle8:
        return "Rle8";
    case BmpEncoding::Rgb555:
        return "Rgb555";
    case BmpEncoding::BitFields565:
        return "BitFields565";
    case BmpEncoding::Rgb24:
        return "Rgb24";
    case BmpEncoding::Rgb24TopDown:
        return "Rgb24TopDown";
    case BmpEncoding::Rgb32:
        return "Rgb32";
    case BmpEncoding::BitFields32:
        return "BitFields32";
    case BmpEncoding::BitFields101010:
        return "BitFields101010";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

int PaletteSizeFor(BmpEncoding e) {
    switch (e) {
    case BmpEncoding::Pal1:
        return 2;
    case BmpEncoding::Pal4:
    case BmpEncoding::Rle4:
        return 16;
    case BmpEncoding::Pal8:
    case BmpEncoding::Pal8TopDown:
    case BmpEncoding::Rle8:
        // Fewer than 256, so the header carries an explicit colour count and the pixel data starts
        // after a shortened table.
        return 200;
    default:
        return 0;
    }
}

BmpParts EncodeBmp(const TestPicture& p, BmpEncoding e) {
    BmpParts parts;
    parts.width = p.width;
    parts.height = p.height;
    parts.palette = p.palette;
    bool topDown = e == BmpEncoding::Pal8TopDown || e == BmpEncoding::Rgb24TopDown;
    // A negative height marks top-down rows in the header. The loops below keep using p.height,
    // which stays positive.
    if (topDown) parts.height = -p.height;

    switch (e) {
    case BmpEncoding::Rle4:
    case BmpEncoding::Rle8:
        parts.bitCount = e == BmpEncoding::Rle4 ? 4 : 8;
        parts.compression = e == BmpEncoding::Rle4 ? 2 : 1;
        parts.data = EncodeRle(p, e == BmpEncoding::Rle4);
        // The stream carries its own line ends, so it skips the row packing and four-byte padding
        // below.
        return parts;
    case BmpEncoding::Pal1:
        parts.bitCount = 1;
        break;
    case BmpEncoding::Pal4:
        parts.bitCount = 4;
        break;
    case BmpEncoding::Pal8:
    case BmpEncoding::Pal8TopDown:
        parts.bitCount = 8;
        break;
    // Sets no masks, so the packing below falls back to 5-5-5.
    case BmpEncoding::Rgb555:
        parts.bitCount = 16;
        break;
    case BmpEncoding::BitFields565:
        parts.bitCount = 16;
        parts.compression = 3;
        parts.masks = {0xF800, 0x07E0, 0x001F};
        break;
    case BmpEncoding::Rgb24:
    case BmpEncoding::Rgb24TopDown:
        parts.bitCount = 24;
        break;
    case BmpEncoding::Rgb32:
        parts.bitCount = 32;
        break;
    case BmpEncoding::BitFields32:
        parts.bitCount = 32;
        parts.compression = 3;
        // Channels sit out of the usual order with the low byte unused: colour (1, 2, 3) packs to
        // 0x02030100.
        parts.masks = {0x0000FF00, 0xFF000000, 0x00FF0000};
        break;
    case BmpEncoding::BitFields101010:
        parts.bitCount = 32;
        parts.compression = 3;
        parts.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
        break;
    }
    for (int32_t r = 0; r < p.height; ++r) {
        const int32_t y = SourceRow(p, r, topDown);
        const size_t start = parts.data.size();
        uint8_t acc = 0;
        int bits = 0;
        for (int32_t x = 0; x < p.width; ++x) {
            const TrueColour c = p.At(x, y);
            switch (parts.bitCount) {
            case 1:
            case 4:
                // Earlier pixels move towards the high bits, so the leftmost one ends up highest
                // in the byte. Both depths divide 8, so the count lands on it exactly.
                acc = static_cast<uint8_t>(acc << parts.bitCount | p.indices[y * p.width + x]);
                bits += parts.bitCount;
                if (bits == 8) {
                    parts.data.push_back(acc);
                    acc = 0;
                    bits = 0;
                }
                break;
            case 8:
                parts.data.push_back(p.indices[y * p.width + x]);
                break;
            case 16:
                Le16(parts.data, PackMasked(c, parts.masks.value_or(std::array<uint32_t, 3>{
                                                   0x7C00, 0x03E0, 0x001F})));
                break;
            case 24:
                parts.data.insert(parts.data.end(), {c.blue, c.green, c.red});
                break;
            case 32:
                // Without masks the fourth byte is non-zero filler, so a reader that mixed it into
                // a colour would give a wrong pixel.
                if (parts.masks)
                    Le32(parts.data, PackMasked(c, *parts.masks));
                else
                    parts.data.insert(parts.data.end(), {c.blue, c.green, c.red, 0x5A});
                break;
            }
        }
        // Moves a partial byte up to the high bits: 13 one-bit pixels leave 5 over, shifted left
        // by 3.
        if (bits) parts.data.push_back(static_cast<uint8_t>(acc << (8 - bits)));
        PadRow(parts.data, start);
    }
    return parts;
}

// Serialises the fields without checking that they agree, so tests can alter one and get a
// malformed file. The 14-byte and 40-byte headers put the tables at offset 54; tests patch fields
// by fixed offset, so the write order must hold.
std::vector<uint8_t> BmpParts::Bytes() const {
    const uint32_t tables = static_cast<uint32_t>(palette.size() * 4 + (masks ? 12 : 0));
    const uint32_t offset = 54 + tables;
    std::vector<uint8_t> out{'B', 'M'};
    Le32(out, offset + static_cast<uint32_t>(data.size()));
    Le32(out, 0);
    Le32(out, offset);
    Le32(out, 40);
    Le32(out, static_cast<uint32_t>(width));
    // A top-down height wraps to two's complement: -4 is written as 0xFFFFFFFC.
    Le32(out, static_cast<uint32_t>(height));
    Le16(out, 1);
    Le16(out, bitCount);
    Le32(out, compression);
    // Follows the real data unless a test sets its own figure; the file size above has no such
    // override.
    Le32(out, sizeImage.value_or(static_cast<uint32_t>(data.size())));
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, clrUsed.value_or(static_cast<uint32_t>(palette.size())));
    Le32(out, 0);
    // Masks come straight after the 40-byte header and before the palette, and both are counted in
    // the pixel offset.
    if (masks)
        for (uint32_t m : *masks)
            Le32(out, m);
    for (const TrueColour& c : palette)
        out.insert(out.end(), {c.blue, c.green, c.red, 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace torivela::test
