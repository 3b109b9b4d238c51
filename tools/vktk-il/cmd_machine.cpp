// vktk-il machine FILE: the syntax trees of a machine text's charts as JSON.

#include "command.hpp"
#include "tree_json.hpp"

#include "parser/parse_machine_text.hpp"

#include <iostream>
#include <string>
#include <vector>

namespace vktk_tool {

namespace {

int runMachine(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("machine takes one FILE (or - for standard input)");
    std::string text;
    if (!readInput(args[0], text))
        return exitUsage;
    return runReportingErrors([&] {
        // Machine texts are not linked: every back link is null.
        writeMachineJson(std::cout, TK::il::parser::parseMachineText(text).value());
        return exitOk;
    });
}

const bool registered = registerCommand({"machine", "FILE", runMachine});

} // namespace

} // namespace vktk_tool
