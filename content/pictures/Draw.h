// Small drawing helpers shared by the picture and sprite generators: colours,
// shapes, gradients, text in a given font file, and a fixed random sequence
// so that every build draws the same pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace torivela::content {

struct Rgb {
    double r, g, b;
};

// 0xRRGGBB.
constexpr Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double factor); // factor < 1 darker, > 1 lighter

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void FillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, bool preserve = false);
// A radial glow: `inner` at the centre fading to transparent at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb inner, double alpha = 1.0);

// A font file opened through FreeType for cairo text.
class FontFace {
public:
    explicit FontFace(const std::string& path); // throws std::runtime_error
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    void Use(cairo_t* cr, double size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Width of `text` in the current font.
double TextWidth(cairo_t* cr, const std::string& text);
// Draws `text` centred on cx with its baseline at y: a dark outline `outline`
// px wide, then the fill (a solid colour, or a vertical gradient top..bottom).
void OutlinedText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                  Rgb top, Rgb bottom, Rgb outlineColour, double outline);

// A fixed pseudo-random sequence (xorshift), the same in every build.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next();
    double Unit();                      // [0, 1)
    double Range(double lo, double hi); // [lo, hi)

private:
    uint32_t state;
};

} // namespace torivela::content
