// Command trace lines.
#include "tools/script/lib/ScriptTrace.h"

#include <cstdio>

namespace torivela::tools {

// Turns each script command into one line of text. OnCommand hands the code and the engine's
// current arguments to FormatCommandLine, which sends strings through QuoteTraceText and prints
// other values as numbers. Newlines inside a string come out escaped, so a command never spreads
// over two lines.
std::string QuoteTraceText(std::string_view bytes) {
    std::string quoted = "\"";
    for (char ch : bytes) {
        // Without the unsigned cast, a byte such as 0x82 could be negative and print as ffffff82.
        const auto c = uint8_t(ch);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            quoted += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(c));
            quoted += hex;
        }
    }
    return quoted + "\"";
}

std::string FormatCommandLine(int32_t code, const ScriptArguments& arguments) {
    std::string line = "cmd " + std::to_string(code);
    for (int32_t i = 0; i < arguments.Count(); ++i) {
        const ScriptValue& slot = arguments.Slot(i);
        line += ' ';
        line += slot.type == ScriptString ? QuoteTraceText(slot.text) : std::to_string(slot.number);
    }
    return line;
}

int32_t TracingScriptEngine::OnCommand(int32_t code) {
    out << FormatCommandLine(code, Arguments()) << '\n';
    return 0;
}

} // namespace torivela::tools
