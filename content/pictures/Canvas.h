// Canvas: a cairo drawing surface for the generated pictures, and its
// conversion to the game's look: 5-6-5 colour, pure black as the transparent
// colour, saved as a 24-bit BMP file.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torivela::content {

// How a canvas becomes game pixels.
enum class PixelUse {
    // Opaque picture or colour-keyed sprite: pixels at least half covered keep
    // their colour, with near-black nudged to dark grey so that only untouched
    // pixels become the transparent black; gradients are dithered.
    Keyed,
    // Light for the Add and Subtract blends: drawn on black, every pixel kept
    // as it is (black adds nothing).
    Light,
};

class Canvas {
public:
    Canvas(int32_t width, int32_t height);

    cairo_t* Cr() const { return cr.get(); }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    // The picture as game pixels, (r, g, b) per pixel, rows top-down.
    std::vector<uint8_t> GamePixels(PixelUse use) const;
    // A 24-bit bottom-up BMP file with a 40-byte info header.
    std::vector<uint8_t> Bmp(PixelUse use) const;

private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextFree {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int32_t width;
    int32_t height;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface;
    std::unique_ptr<cairo_t, ContextFree> cr;
};

// A 24-bit BMP of `width` x `height` pixels given as (r, g, b) rows top-down.
std::vector<uint8_t> EncodeBmp24(int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

} // namespace torivela::content
