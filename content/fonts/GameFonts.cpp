// Builds the four text sizes with the same code as `tvtool font build`.
#include "content/fonts/GameFonts.h"

#include "tools/font/FontBuilder.h"

#include <cstdio>
#include <stdexcept>

namespace torivela::content {

namespace {
// Renders one font file per entry of the size table from a single TrueType font, and stops with an
// exception at the first size that cannot be built.
constexpr const char* FontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

struct Size {
    int32_t advance, height;
};
constexpr Size Sizes[] = {{12, 16}, {14, 18}, {16, 20}, {20, 24}};
} // namespace

std::vector<GeneratedFile> BuildGameFonts(const Progress& progress) {
    std::vector<GeneratedFile> files;
    for (const Size& s : Sizes) {
        char name[32];
        // Width and height form the name, so {12, 16} becomes "FONT1216a.tfn".
        std::snprintf(name, sizeof name, "FONT%02d%02da.tfn", int(s.advance), int(s.height));
        progress(std::string("font ") + name);
        std::string error;
        auto font = tools::BuildGameFont(FontPath, s.advance, s.height, 0, error);
        // The message puts the font path before the builder's own reason.
        if (!font) throw std::runtime_error(std::string(FontPath) + ": " + error);
        files.push_back({name, std::move(font->bytes)});
    }
    return files;
}

} // namespace torivela::content
