// The registry of tvtool subcommands. Each subcommand file defines one static
// `SubcommandRegistration`, so adding a subcommand touches no central list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

using Args = std::vector<std::string>;

struct Subcommand {
    std::string_view name;        // first word after `tvtool`
    std::string_view summary;     // one line for `tvtool --help`
    int (*run)(const Args& args); // args after the subcommand name; returns the exit status
};

const std::vector<Subcommand>& Subcommands();

struct SubcommandRegistration {
    explicit SubcommandRegistration(Subcommand command);
};

// Prints "tvtool: <what>: <why>" on stderr and returns 1, the failure status.
int Fail(std::string_view what, std::string_view why);

// True when args contain -h or --help.
bool WantsHelp(const Args& args);

} // namespace torivela::tools
