#include "command.hpp"

#include <iostream>
#include <map>

int main(int argc, char** argv)
{
    using namespace vktk_tool;
    const std::vector<std::string> all(argv + 1, argv + argc);
    return runCheckingOutput([&] {
        if (all.empty() || all[0] == "-h" || all[0] == "--help") {
            std::ostream& out = all.empty() ? std::cerr : std::cout;
            out << "usage:\n";
            for (const auto& [name, command] : vktk_tool::registeredCommands())
                out << "  vktk-il " << name << ' ' << command.usage << '\n';
            return all.empty() ? exitUsage : exitOk;
        }
        const auto found = vktk_tool::registeredCommands().find(all[0]);
        if (found == vktk_tool::registeredCommands().end())
            return usageError("unknown command '" + all[0] + "' (try --help)");
        const std::vector<std::string> args(all.begin() + 1, all.end());
        return found->second.run(args);
    });
}
