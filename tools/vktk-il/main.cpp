/*
 * Finds the command named by the first argument and hands it the rest. Everything runs inside the
 * output check, so usage text that cannot be written also ends in exit code 2.
 */
#include "command.hpp"

#include <iostream>
#include <map>

int main(int argc, char** argv)
{
    using namespace vktk_tool;
    const std::vector<std::string> all(argv + 1, argv + argc);
    return runCheckingOutput([&] {
        // Asking for help succeeds on standard output; giving no arguments prints the same text to
        // standard error as a usage error.
        if (all.empty() || all[0] == "-h" || all[0] == "--help") {
            std::ostream& out = all.empty() ? std::cerr : std::cout;
            out << "usage:\n";
            for (const auto& [name, command] : registeredCommands())
                printUsage(out, command);
            return all.empty() ? exitUsage : exitOk;
        }
        const auto found = registeredCommands().find(all[0]);
        if (found == registeredCommands().end())
            return usageError("unknown command '" + all[0] + "' (try --help)");
        return runCommand(found->second, std::vector<std::string>(all.begin() + 1, all.end()));
    });
}
