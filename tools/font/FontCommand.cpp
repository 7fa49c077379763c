// `tvtool font`: builds the game's bitmap fonts and draws text with them.
#include "tools/font/FontCommands.h"

#include <iostream>

namespace torivela::tools {

namespace {

struct Action {
    std::string_view name;
    std::string_view usage;
    std::string_view description;
    int (*run)(const Args&);
};

constexpr Action Actions[] = {
    {"build", "build --font FILE --advance W --height H -o FONTwwhha.tfn [--pixel-size N]",
     "Renders every character of Shift-JIS (code page 932) that the TrueType or\n"
     "OpenType FILE has - the half-width ASCII and kana and the JIS X 0208 double-byte\n"
     "characters - into W x H glyphs (half-width ones W / 2 wide) with a soft\n"
     "outline and drop shadow, and writes them as a game font. The glyphs are drawn\n"
     "at N pixels per em (default: the smaller of W - 2 and H - 4). Lists the\n"
     "characters the font lacks.",
     FontBuild},
    {"render", "render FONT.tfn TEXT -o OUT.bmp [--colour 0-4] [--alpha A] [--layout 565|555]",
     "Converts the UTF-8 TEXT to Shift-JIS and draws it with the game's text\n"
     "renderer over a striped test picture, in the dialogue colour ramp (--colour:\n"
     "0 white, 1 dialogue grey (default), 2 red, 3 green, 4 blue) at alpha A (256,\n"
     "the default, is opaque). Names the characters it had to leave out: those\n"
     "Shift-JIS cannot hold are dropped, those the font has no glyph for leave a gap.",
     FontRender},
};

int RunFont(const Args& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: tvtool font <action> [arguments]\n\nactions:\n";
        for (const auto& a : Actions)
            std::cout << "  " << a.usage << "\n";
        return args.empty() ? 2 : 0;
    }
    for (const auto& a : Actions) {
        if (args[0] != a.name) continue;
        Args rest(args.begin() + 1, args.end());
        if (WantsHelp(rest)) {
            std::cout << "usage: tvtool font " << a.usage << "\n\n" << a.description << "\n";
            return 0;
        }
        return a.run(rest);
    }
    return Fail("font", "unknown action '" + args[0] + "' (see tvtool font --help)");
}

const SubcommandRegistration registration({"font", "build bitmap fonts and render text with them",
                                           RunFont});

} // namespace

} // namespace torivela::tools
