// vktk-il format [--machine] FILE: a chart or machine text read and written
// back by the generator.

#include "command.hpp"

#include "generator/generate.hpp"
#include "parser/parse_chart_text.hpp"
#include "parser/parse_machine_text.hpp"

#include <boost/optional/optional.hpp>

#include <iostream>
#include <string>

namespace vktk_tool {

namespace {

int runFormat(const Arguments& args)
{
    const bool machine = args.options.count("--machine") != 0;
    if (args.operands.size() != 1)
        return usageError("format takes [--machine] FILE (or - for standard input)");
    std::string text;
    if (!readInput(args.operands[0], text))
        return exitUsage;
    return runReportingErrors([&] {
        namespace generator = TK::il::generator;
        namespace parser = TK::il::parser;
        const boost::optional<std::string> written =
            machine ? generator::generateMachineText(parser::parseMachineText(text).value())
                    : generator::generateChartText(parser::parseChartText(text).value());
        // A parsed chart always has a type word; a machine read without any
        // chart is the one tree the generator cannot write.
        if (!written) {
            std::cerr << "vktk-il: a machine without charts cannot be written\n";
            return exitRejected;
        }
        // As the generator wrote it, the space after the last line included.
        std::cout << *written;
        return exitOk;
    });
}

const bool registered = registerCommand({"format", "[--machine] FILE", {"--machine"}, runFormat});

} // namespace

} // namespace vktk_tool
