// The command trace of `tvtool script run`: an engine whose commands print
// one line each instead of acting, and the text quoting of those lines.
#pragma once

#include "script/ScriptEngine.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

// A text in double quotes: printable ASCII as it is, \\ and \" escaped, every
// other byte as \xHH in lower-case hex.
std::string QuoteTraceText(std::string_view bytes);

// "cmd <code> <arg0> <arg1> ..." for the arguments of the last command.
std::string FormatCommandLine(int32_t code, const ScriptArguments& arguments);

class TracingScriptEngine : public ScriptEngine {
public:
    using ProgramReader = std::function<std::optional<std::vector<uint8_t>>(std::string_view)>;

    // Called programs come from `reader`; commands print to `out` and give 0.
    TracingScriptEngine(std::ostream& out, ProgramReader reader)
        : out(out), reader(std::move(reader)) {}

    int32_t OnCommand(int32_t code) override;

protected:
    std::optional<std::vector<uint8_t>> ReadProgram(std::string_view name) override {
        return reader(name);
    }

private:
    std::ostream& out;
    ProgramReader reader;
};

} // namespace torivela::tools
