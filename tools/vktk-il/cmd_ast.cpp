// vktk-il ast FILE: the syntax tree of a chart text as JSON.

#include "command.hpp"
#include "tree_json.hpp"

#include "ast/link_parents.hpp"
#include "parser/parse_chart_text.hpp"

#include <iostream>
#include <string>
#include <vector>

namespace vktk_tool {

namespace {

namespace ast = TK::il::ast;

int runAst(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("ast takes one FILE (or - for standard input)");
    std::string text;
    if (!readInput(args[0], text))
        return exitUsage;
    // An empty parse result makes value() throw, which the reporter turns into exit code 1.
    return runReportingErrors([&] {
        ast::ChartHandle chart = TK::il::parser::parseChartText(text).value();
        // Linking has to come before writing, because the writer prints owner, parent and chart
        // ids from these links and null where one is not set.
        ast::linkParents(chart);
        writeChartJson(std::cout, chart);
        return exitOk;
    });
}

const bool registered = registerCommand({"ast", "FILE", runAst});

} // namespace

} // namespace vktk_tool
