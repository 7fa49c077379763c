// `tvtool font`: builds the game's bitmap fonts and draws text with them.
#include "tools/font/FontCommands.h"

namespace torivela::tools {

namespace {

// Connects the font subcommand to FontBuild and FontRender. The registration passes RunFont to the
// tool, and RunFont hands this table and the arguments to RunAction. The help texts repeat
// defaults and ranges that the two functions set in their own code, such as the colour numbers and
// the W - 2 and H - 4 rule, so both places must change together.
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
    return RunAction("font", Actions, args);
}

// Takes effect through its constructor during static initialisation; no other code here refers to
// it.
const SubcommandRegistration registration({"font", "build bitmap fonts and render text with them",
                                           RunFont});

} // namespace

} // namespace torivela::tools
