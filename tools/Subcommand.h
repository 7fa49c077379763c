// The registry of tvtool subcommands. Each subcommand file defines one static
// `SubcommandRegistration`, so adding a subcommand touches no central list.
#pragma once

#include <span>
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

// One action of a subcommand with actions (`tvtool pack list`, `tvtool ani build`, …).
struct Action {
    std::string_view name;
    std::string_view usage;       // the action's arguments, after its name
    std::string_view description; // shown by `tvtool <command> <action> --help`
    int (*run)(const Args& args);
};

// Runs the action that args[0] names. With no action, or -h/--help, lists the
// actions (and `footer`, if any); an unknown action is an error.
int RunAction(std::string_view command, std::span<const Action> actions, const Args& args,
              std::string_view footer = {});

} // namespace torivela::tools
