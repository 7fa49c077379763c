// tvtool: the players' and modders' command-line tool; dispatches to subcommands.
#include "tools/Subcommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace torivela::tools {

namespace {
// Runs the subcommand named by the first argument. SubcommandRegistration objects add commands to
// the list, main searches it and passes the remaining arguments on, and RunAction does the same
// one level down for a command made of actions. The list is a static local, created on first use,
// so registrations made during static initialisation in other source files find it ready.
std::vector<Subcommand>& Registry() {
    static std::vector<Subcommand> registry;
    return registry;
}
} // namespace

const std::vector<Subcommand>& Subcommands() {
    return Registry();
}

namespace {

void PrintUsage() {
    std::cout << "usage: tvtool <command> [arguments]\n\ncommands:\n";
    // Sorts a copy, leaving the registry in registration order.
    auto commands = Subcommands();
    std::sort(commands.begin(), commands.end(),
              [](const Subcommand& a, const Subcommand& b) { return a.name < b.name; });
    for (const auto& c : commands) {
        std::printf("  %-8.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                    static_cast<int>(c.summary.size()), c.summary.data());
    }
    std::cout << "\n`tvtool <command> --help` describes a command.\n";
}
} // namespace

SubcommandRegistration::SubcommandRegistration(Subcommand command) {
    Registry().push_back(command);
}

int Fail(std::string_view what, std::string_view why) {
    std::cerr << "tvtool: " << what << ": " << why << '\n';
    return 1;
}

bool WantsHelp(const Args& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "-h" || a == "--help"; });
}

// Returns 2 when no action is given, 0 after printing help, 1 through Fail for an unknown action,
// and otherwise the action's own result.
int RunAction(std::string_view command, std::span<const Action> actions, const Args& args,
              std::string_view footer) {
    const std::string name(command);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: tvtool " << name << " <action> [arguments]\n\nactions:\n";
        for (const auto& a : actions)
            std::cout << "  " << a.usage << "\n";
        if (!footer.empty()) std::cout << "\n" << footer << "\n";
        return args.empty() ? 2 : 0;
    }
    for (const auto& a : actions) {
        if (args[0] != a.name) continue;
        Args rest(args.begin() + 1, args.end());
        // A help flag anywhere after the action name wins, so the action does not run.
        if (WantsHelp(rest)) {
            std::cout << "usage: tvtool " << name << " " << a.usage << "\n\n"
                      << a.description << "\n";
            return 0;
        }
        return a.run(rest);
    }
    return Fail(name, "unknown action '" + args[0] + "' (see tvtool " + name + " --help)");
}

} // namespace torivela::tools

int main(int argc, char** argv) {
    using namespace torivela::tools;
    // The count is tested first, since argv[1] holds no argument when argc is below 2.
    if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        PrintUsage();
        return argc < 2 ? 2 : 0;
    }
    std::string_view name = argv[1];
    // The first command with a matching name runs; a later one of the same name is never reached.
    for (const auto& command : Subcommands()) {
        if (command.name == name) return command.run(Args(argv + 2, argv + argc));
    }
    return Fail(name, "unknown command (see tvtool --help)");
}
