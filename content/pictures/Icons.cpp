// The icon is drawn as vectors at every size, so small sizes stay sharp
// instead of being shrunk from the largest.
#include "content/pictures/Icons.h"

#include "content/pictures/Draw.h"
#include "content/pictures/Scenery.h"

#include <cairo.h>

#include <memory>
#include <stdexcept>

namespace torivela::content {

namespace {

constexpr const char* LogoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr double Design = 256; // the icon is laid out on a 256-unit square

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void DrawIcon(cairo_t* cr, bool small) {
    // A rounded tile holding the title's sky; the corners stay transparent.
    RoundedRect(cr, 8, 8, 240, 240, 44);
    cairo_clip(cr);
    Sky(cr, Design, Design, Hex(0x0c1030), Hex(0x3a2c6a), Hex(0xe07a5a));
    if (!small) Stars(cr, Design, 120, 24, 5);
    Glow(cr, 128, 170, 130, Hex(0xffb070), 0.4);
    FloatingIsland(cr, 128, 176, small ? 150 : 120, Hex(0x4aa05a), Hex(0x7a6a8a), true);
    if (!small) Firework(cr, 60, 64, 30, Hex(0xff6ad0), 1);

    // The logo's initial in its gold.
    FontFace logo(LogoFont);
    logo.Use(cr, small ? 170 : 140);
    OutlinedText(cr, "T", 128, small ? 170 : 150, small ? 170 : 140, Hex(0xfff6c0), Hex(0xff9a30),
                 Hex(0x5a1a10), small ? 10 : 6);
    cairo_reset_clip(cr);
    RoundedRect(cr, 8, 8, 240, 240, 44);
    SetColour(cr, Hex(0x20103a), 0.9);
    cairo_set_line_width(cr, small ? 12 : 6);
    cairo_stroke(cr);
}

} // namespace

std::vector<uint8_t> IconPng(int32_t size) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
    cairo_scale(cr.get(), size / Design, size / Design);
    // Below 32 px the details would be noise: a bigger island and initial.
    DrawIcon(cr.get(), size < 32);
    cairo_surface_flush(surface.get());
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &png) !=
        CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode the icon as PNG");
    }
    return png;
}

} // namespace torivela::content
