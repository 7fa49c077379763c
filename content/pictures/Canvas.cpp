// The cairo canvas and its 16-bit quantisation.
#include "content/pictures/Canvas.h"

#include <algorithm>

namespace torivela::content {

namespace {

// 4 x 4 ordered dither, in sixteenths of one quantisation step.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Keeps the channel's top `bits` bits after adding the dither share of a step.
uint8_t Quantise(int value, int bits, int dither) {
    // One step is the gap between two levels that survive: 8 for 5 bits, 4 for 6 bits.
    const int step = 1 << (8 - bits);
    // The dither moves the value by -4 to +3 for 5 bits and by -2 to +1 for 6, so neighbouring
    // pixels of one shade round to different levels. With 5 bits, 98 gives 94 and then 88 at
    // dither 0, but 101 and then 96 at dither 15. Clamping comes before the cast because 255 + 3
    // would otherwise wrap round to a dark 2.
    const int v = std::clamp(value + (dither * step) / 16 - step / 2 + step / 32, 0, 255);
    return static_cast<uint8_t>(v & ~(step - 1));
}

// Writes the low byte first, as BMP headers need whatever the host's byte order: 54 in 4 bytes
// becomes 54, 0, 0, 0.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// The surface is declared before the context in the class, so it exists when cairo_create needs it
// and is released after it.
Canvas::Canvas(int32_t w, int32_t h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr(cairo_create(surface.get())) {
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
}

std::vector<uint8_t> Canvas::GamePixels(PixelUse use) const {
    // Cairo may still hold drawing back; without the flush the bytes read below could lack it.
    cairo_surface_flush(surface.get());
    const uint8_t* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Starting at zero matters: pixels skipped below stay pure black.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
    for (int32_t y = 0; y < height; ++y) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const int a = int(p >> 24);
            int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (use == PixelUse::Light) {
                // Premultiplied colour is exactly the light to add.
                out[0] = static_cast<uint8_t>(r & 0xF8);
                // Green keeps six bits and the other two channels five. Alpha is not looked at,
                // and there is no dither that could lift or lower faint light.
                out[1] = static_cast<uint8_t>(g & 0xFC);
                out[2] = static_cast<uint8_t>(b & 0xF8);
                continue;
            }
            if (a < 128) continue; // transparent
            // Cairo stores colour multiplied by alpha, so it is divided out again: 64 at alpha 128
            // becomes 127. The test above also rules out a division by zero.
            r = r * 255 / a;
            g = g * 255 / a;
            b = b * 255 / a;
            const int d = Bayer[y & 3][x & 3];
            out[0] = Quantise(r, 5, d);
            out[1] = Quantise(g, 6, d);
            out[2] = Quantise(b, 5, d);
            // 8 is the lowest non-zero level of a 5-bit channel and is also a valid 6-bit level,
            // so the nudged grey still fits 5-6-5.
            if (out[0] == 0 && out[1] == 0 && out[2] == 0) out[0] = out[1] = out[2] = 8;
        }
    }
    return rgb;
}

std::vector<uint8_t> Canvas::Bmp(PixelUse use) const {
    return EncodeBmp24(width, height, GamePixels(use));
}

// `rgb` must hold width * height * 3 bytes with no row padding; the size is not checked here.
std::vector<uint8_t> EncodeBmp24(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16,
    // while 128 pixels take 384 and need none.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + imageSize, 4);
    PutLe(out, 0, 4);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(width), 4);
    PutLe(out, static_cast<uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, imageSize, 4);
    for (int i = 0; i < 4; ++i)
        PutLe(out, 0, 4);
    // The positive height written above declares the rows bottom-up, so the last row goes out
    // first.
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
        for (int32_t x = 0; x < width; ++x) {
            // BMP stores each pixel as blue, green, red.
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace torivela::content
