// Parsing the game's command-line flags.
#include "app/Options.h"

#include "framework/Settings.h"

#include <cctype>
#include <charconv>

namespace torivela {

namespace {

// Succeeds only when the whole text is one decimal number that fits T. Empty text, a leading space
// or a leading plus sign all fail. The result may be written even on failure, so callers must test
// the return value before using it.
template <typename T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end test rejects trailing characters: for "12x" from_chars reads 12 without an error but
    // stops at the x, so the text as a whole is refused.
    return ec == std::errc() && end == text.data() + text.size();
}

// A code that can stand inside a pack name: "ja", "pt-BR".
} // namespace

// The names, ranges and defaults in this text are plain literals, not derived from ParseOptions,
// so a flag changed there has to be changed here by hand.
std::string OptionsHelp() {
    return "usage: torivela [options]\n"
           "\n"
           "With no options the game runs full screen on Data.tpf, Script.tpf and Bgm.tpf.\n"
           "\n"
           "  --window             run in a 640x480 window (times --scale)\n"
           "  --fullscreen         run full screen (the default)\n"
           "  --scale N            window size factor (default 1)\n"
           "  --integer-scale      full screen: scale by whole multiples only\n"
           "  --data-dir DIR       read the packs from DIR first (see below)\n"
           "  --language L         read the overlays Data.L.tpf, Script.L.tpf and Bgm.L.tpf\n"
           "                       first where they exist (default en; ja is shipped)\n"
           "  --mute               run without a sound device\n"
           "  --music-volume N     music volume, 0 to 100 (default 100)\n"
           "  --effects-volume N   sound effect volume, 0 to 100 (default 100)\n"
           "  --config FILE        read the settings from FILE instead of\n"
           "                       $XDG_CONFIG_HOME/torivela/torivela.ini\n"
           "  --headless           no window, a virtual clock, no sound device\n"
           "  --frames N           quit after N logic frames\n"
           "  --seed N             fixed random seed instead of the calendar time\n"
           "  --record FILE        record every frame's input to FILE\n"
           "  --replay FILE        replay the input recorded in FILE (a session file\n"
           "                       gives its seed)\n"
           "  --no-record          do not record this session (see below)\n"
           "  --autoplay           let a bot play through the mouse\n"
           "  --autoplay-controller  let the bot play through the game controller\n"
           "  --autoplay-options   the bot also opens the options panel in a stage and\n"
           "                       changes every row once\n"
           "  --menu-item N        title item the bot picks (default 0)\n"
           "  --dump-state FILE    write the game state as JSON to FILE at exit\n"
           "  --debug              F3 toggles an overlay of frame time, objects and script\n"
           "  --export-saves FILE  write the high score and the settings into FILE (the web\n"
           "                       page's torivela-saves.json) and exit\n"
           "  --import-saves FILE  read such a file (the page's Export saves): keep the\n"
           "                       higher high score, take its settings (not the window's)\n"
           "                       and exit\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "Each pack is looked for on its own, the first found wins:\n"
           "  1. --data-dir DIR\n"
           "  2. the working directory, when it holds Data.tpf (a portable folder)\n"
           "  3. $XDG_DATA_HOME/torivela (default ~/.local/share/torivela)\n"
           "  4. torivela/ in each $XDG_DATA_DIRS entry (default /usr/local/share:/usr/share)\n"
           "  5. ../share/torivela beside the program, then the installed data folder\n"
           "\n"
           "In a portable folder Score.dat and the screenshots are written beside the packs;\n"
           "otherwise Score.dat goes to $XDG_DATA_HOME/torivela and the screenshots to its\n"
           "screenshots/ folder.\n"
           "\n"
           "Every session but a replay is recorded in $XDG_STATE_HOME/torivela/sessions\n"
           "(default ~/.local/state/torivela; the last five are kept). A crash writes a\n"
           "report with the command that replays it into the crashes/ folder there.\n"
           "\n"
           "Alt+Enter switches between window and full screen (and is remembered);\n"
           "F12 saves a screenshot; Escape, SIGINT or SIGTERM quit.\n";
}

// Scans the arguments once from left to right and stops at the first error. The program's own name
// must not be among them, since it would be refused as an unknown option. A repeated flag
// overwrites its earlier value, so the last one wins.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference stays on the flag after value() has moved i, so error messages still name
        // the flag and not its value.
        const std::string& a = args[i];
        // Takes the argument after the flag as it stands, even one that begins with a dash, so
        // "--scale -1" reaches the range check. When none is left it sets the error itself, and
        // the caller only has to break out of the loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            // Advancing the loop's own index keeps the value from being read as a flag: in
            // "--scale 2 --mute", i goes from 0 to 1 here and the loop then moves on to 2.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--window") {
            o.window = true;
            // Each of the two display flags clears the other, so at most one is true; both false
            // means that neither was given.
            o.fullScreen = false;
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
            o.window = false;
        } else if (a == "--integer-scale") {
            o.integerScale = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--no-record") {
            o.noRecord = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-controller") {
            // Choosing the controller switches the bot on as well, so --autoplay need not be given
            // too.
            o.autoplay = true;
            o.autoplayController = true;
        } else if (a == "--autoplay-options") {
            o.autoplay = true;
            o.autoplayOptions = true;
        } else if (a == "--help" || a == "-h") {
            // The scan goes on after this, so a bad flag later on returns both help and an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scale") {
            if (!value(v)) break;
            int32_t n = 0;
            // The parse comes first, so n is compared only when it holds a full number: "2.5"
            // fails the parse, 0 and 17 fail the range. The optional is set only on success and
            // otherwise stays empty.
            if (!ParseNumber(v, n) || n < 1 || n > 16) {
                result.error = "--scale takes a whole number from 1 to 16";
            } else {
                o.scale = n;
            }
        } else if (a == "--music-volume" || a == "--effects-volume") {
            if (!value(v)) break;
            int32_t n = 0;
            if (!ParseNumber(v, n) || n < 0 || n > 100) {
                result.error = a + " takes a whole number from 0 to 100";
            } else {
                (a == "--music-volume" ? o.musicVolume : o.effectsVolume) = n;
            }
        } else if (a == "--config") {
            // Paths are stored as given, without looking at the file system.
            if (!value(o.configPath)) break;
        } else if (a == "--frames") {
            if (!value(v)) break;
            int64_t n = 0;
            // Zero is accepted and differs from leaving the flag out, which keeps the optional
            // empty.
            if (!ParseNumber(v, n) || n < 0) {
                result.error = "--frames takes a number of frames";
            } else {
                o.frames = n;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            uint32_t n = 0;
            // The unsigned type sets the range by itself: from_chars takes no minus sign for it
            // and reports 4294967296 as out of range.
            if (!ParseNumber(v, n)) {
                result.error = "--seed takes a number from 0 to 4294967295";
            } else {
                o.seed = n;
            }
        } else if (a == "--menu-item") {
            if (!value(v)) break;
            // This parses straight into the options, so a refused 7 stays in menuItem beside the
            // error; the options count only when the error is empty.
            if (!ParseNumber(v, o.menuItem) || o.menuItem < 0 || o.menuItem > 2) {
                result.error = "--menu-item takes 0, 1 or 2";
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--language") {
            std::string code;
            if (!value(code)) break;
            o.language = code;
            // The code becomes part of file names such as Data.ja.tpf, so it is tested here before
            // any pack is looked up.
            if (!IsLanguageName(code)) {
                result.error = "--language takes a language code such as en or ja";
            }
        } else if (a == "--record") {
            if (!value(o.recordPath)) break;
        } else if (a == "--replay") {
            if (!value(o.replayPath)) break;
        } else if (a == "--dump-state") {
            if (!value(o.dumpStatePath)) break;
        } else if (a == "--import-saves") {
            if (!value(o.importSavesPath)) break;
        } else if (a == "--export-saves") {
            if (!value(o.exportSavesPath)) break;
        } else {
            // Names must match exactly, so "--scale=2" ends up here, as does any bare word that is
            // not a flag's value.
            result.error = "unknown option " + a + " (see --help)";
        }
        // Range errors do not leave the loop in their own branch; stopping here keeps a later
        // argument from replacing the first message.
        if (!result.error.empty()) break;
    }
    // Tested after the loop because the two flags can come in either order; an earlier error keeps
    // its own message.
    if (result.error.empty() && !o.recordPath.empty() && !o.replayPath.empty()) {
        result.error = "--record and --replay cannot be used together";
    }
    return result;
}

} // namespace torivela
