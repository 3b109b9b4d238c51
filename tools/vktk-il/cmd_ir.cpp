// vktk-il ir FILE: the IR that parseChart builds from a chart text, as JSON.

#include "command.hpp"

#include "vktk_il/parse_chart.hpp"

#include <qm/zero/model.hpp>
#include <tk/ir/dump.hpp>

#include <iostream>
#include <string>

namespace vktk_tool {

namespace {

int runIr(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("ir takes one FILE (or - for standard input)");
    std::string text;
    if (!readInput(args[0], text))
        return exitUsage;
    return runReportingErrors([&] {
        const qm::zero::Model model = qm::zero::Model::create();
        const TK::ir::Context context = TK::il::parseChart(model, text);
        TK::ir::writeJson(std::cout, context);
        std::cout << '\n';
        return exitOk;
    });
}

const bool registered = registerCommand({"ir", "FILE", runIr});

} // namespace

} // namespace vktk_tool
