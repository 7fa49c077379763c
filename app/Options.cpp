// Parsing the game's command-line flags.
#include "app/Options.h"

#include <cctype>
#include <charconv>

namespace torivela {

namespace {

template <typename T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A code that can stand inside a pack name: "ja", "pt-BR".
bool IsLanguageName(const std::string& name) {
    if (name.empty() || name.size() > 16) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

} // namespace

std::string OptionsHelp() {
    return "usage: torivela [options]\n"
           "\n"
           "With no options the game runs full screen on Data.tpf, Script.tpf and Bgm.tpf\n"
           "in the working directory.\n"
           "\n"
           "  --window             run in a 640x480 window (times --scale)\n"
           "  --fullscreen         run full screen (the default)\n"
           "  --scale N            window size factor (default 1)\n"
           "  --integer-scale      full screen: scale by whole multiples only\n"
           "  --data-dir DIR       read the three packs from DIR\n"
           "  --language L         read the overlays Data.L.tpf, Script.L.tpf and Bgm.L.tpf\n"
           "                       first where they exist (default en; ja is shipped)\n"
           "  --mute               run without a sound device\n"
           "  --headless           no window, a virtual clock, no sound device\n"
           "  --frames N           quit after N logic frames\n"
           "  --seed N             fixed random seed instead of the calendar time\n"
           "  --record FILE        record every frame's input to FILE\n"
           "  --replay FILE        replay the input recorded in FILE\n"
           "  --autoplay           let a bot play through the mouse\n"
           "  --autoplay-controller  let the bot play through the game controller\n"
           "  --menu-item N        title item the bot picks (default 0)\n"
           "  --dump-state FILE    write the game state as JSON to FILE at exit\n"
           "  --debug              F3 toggles an overlay of frame time, objects and script\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "Alt+Enter switches between window and full screen; F12 saves a screenshot;\n"
           "Escape quits.\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--window") {
            o.window = true;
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
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-controller") {
            o.autoplay = true;
            o.autoplayController = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scale") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.scale) || o.scale < 1 || o.scale > 16) {
                result.error = "--scale takes a whole number from 1 to 16";
            }
        } else if (a == "--frames") {
            if (!value(v)) break;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                result.error = "--frames takes a number of frames";
            } else {
                o.frames = n;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            uint32_t n = 0;
            if (!ParseNumber(v, n)) {
                result.error = "--seed takes a number from 0 to 4294967295";
            } else {
                o.seed = n;
            }
        } else if (a == "--menu-item") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.menuItem) || o.menuItem < 0 || o.menuItem > 2) {
                result.error = "--menu-item takes 0, 1 or 2";
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--language") {
            if (!value(o.language)) break;
            if (!IsLanguageName(o.language)) {
                result.error = "--language takes a language code such as en or ja";
            }
        } else if (a == "--record") {
            if (!value(o.recordPath)) break;
        } else if (a == "--replay") {
            if (!value(o.replayPath)) break;
        } else if (a == "--dump-state") {
            if (!value(o.dumpStatePath)) break;
        } else {
            result.error = "unknown option " + a + " (see --help)";
        }
        if (!result.error.empty()) break;
    }
    if (result.error.empty() && !o.recordPath.empty() && !o.replayPath.empty()) {
        result.error = "--record and --replay cannot be used together";
    }
    return result;
}

} // namespace torivela
