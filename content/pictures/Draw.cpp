// Drawing helpers over cairo.
#include "content/pictures/Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace torivela::content {

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run past the two
// colours.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(Rgb c, double f) {
    // Up to 1 the factor scales towards black. Above 1 the excess is the share of white mixed in:
    // 1.25 goes a quarter of the way, and 2 or more is white.
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f};
    return Mix(c, {1, 1, 1}, std::min(1.0, f - 1.0));
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap, so a 30 px wide box
    // gets 15 at most.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to the current point with a line.
    // Between the arcs that same joining draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state, which stops
    // all later drawing on it.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path outlives the restore, so the caller fills or strokes it in the unscaled space and a
    // pen keeps an even width.
    cairo_restore(cr);
}

// Beyond y0 and y1 the end colours simply continue, so shapes that stick out of that span are
// still filled.
void FillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // This drops only the local reference; the context holds its own for as long as the pattern is
    // its source.
    cairo_pattern_destroy(p);
}

// The circle is added to whatever path is open, so finish other shapes first. Afterwards the path
// is empty and the gradient is still the source: set a colour before the next fill.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb inner, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, inner.r, inner.g, inner.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

struct FontFace::Impl {
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

namespace {
// Only the address of this key counts; it tells cairo which user data entry is meant.
const cairo_user_data_key_t FaceKey{};

// One FreeType library for the whole run: cairo may keep faces made from it
// in its caches until the process ends.
FT_Library SharedLibrary() {
    // Made on first use. If the start fails and throws, the next call tries again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType will not start");
        return made;
    }();
    return library;
}
} // namespace

FontFace::FontFace(const std::string& path) : impl(std::make_unique<Impl>()) {
    if (FT_New_Face(SharedLibrary(), path.c_str(), 0, &impl->face) != 0) {
        throw std::runtime_error(path + ": cannot read the font");
    }
    impl->cairoFace = cairo_ft_font_face_create_for_ft_face(impl->face, 0);
    // cairo may keep the face in its caches past this object: it closes the
    // FreeType face itself when it lets the font face go.
    cairo_font_face_set_user_data(impl->cairoFace, &FaceKey, impl->face,
                                  [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
}

// Releases this object's reference only; the callback set in the constructor closes the FreeType
// face once the last reference is gone.
FontFace::~FontFace() {
    cairo_font_face_destroy(impl->cairoFace);
}

void FontFace::Use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, impl->cairoFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance includes the space around the glyphs, unlike the ink width, so centred text sits
    // by its spacing.
    return e.x_advance;
}

void OutlinedText(cairo_t* cr, const std::string& text, double cx, double y, double size,
                  Rgb top, Rgb bottom, Rgb outlineColour, double outline) {
    // FontFace::Use must have been called on this context first: the width and the glyph path come
    // from its current font. `size` only places the gradient here and should match the size given
    // to Use.
    const double x = cx - TextWidth(cr, text) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        SetColour(cr, outlineColour);
        // A stroke lies half inside the glyph, and the fill then covers that half. Doubling the
        // pen leaves `outline` px visible outside: 6 needs a pen of 12.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient starts about a capital's height above the baseline: size 140 at y = 150 runs
    // from 38 to 150.
    FillVertical(cr, y - size * 0.8, top, y, bottom);
}

// A state of zero would stay zero for ever, which is why the constructor turns seed 0 into 1. From
// a non-zero state these shifts never reach zero; state 1 gives 270369.
uint32_t Random::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Random::Unit() {
    // Uses the upper 24 bits, so the largest result is (2^24 - 1) / 2^24, just below 1.
    return (Next() >> 8) / double(1u << 24);
}

double Random::Range(double lo, double hi) {
    // Takes exactly one number from the sequence, so adding or removing a call shifts all the
    // later values of that sequence.
    return lo + (hi - lo) * Unit();
}

} // namespace torivela::content
