#pragma once

#include "parse_support.hpp"

#include "ast/nodes.hpp"
#include "parser/parse_machine_text.hpp"

#include <boost/optional/optional.hpp>

#include <string>

namespace machine_support {

struct ParsedMachine {
    boost::optional<TK::il::ast::MachineHandle> machine;
    std::string errors; // everything written to std::cerr
};

// Reads a machine text; unlike the chart entry nothing resets the node ids.
inline ParsedMachine parseMachine(const std::string& text)
{
    parse_support::CerrCapture capture;
    ParsedMachine result;
    result.machine = TK::il::parser::parseMachineText(text);
    result.errors = capture.text();
    return result;
}

// The machine's charts by TreeDump::chart, one per line.
inline std::string dump(const TK::il::ast::MachineHandle& machine)
{
    std::string out;
    for (const auto& chart : machine.get().charts)
        out += parse_support::TreeDump::chart(chart) + "\n";
    return out;
}

} // namespace machine_support
