#pragma once

// The syntax tree as JSON, shared by the ast and machine subcommands, written
// to the stream while the tree is walked.
//
// Every node with its id, enumerations as their words (a value without a word
// as its number) and back links as the ids they lead to, or null. Indented by
// two, with a line feed after it. Texts are bytes; what is not UTF-8 comes out
// as U+FFFD.

#include "ast/nodes.hpp"

#include <iosfwd>

namespace vktk_tool {

void writeChartJson(std::ostream& out, const TK::il::ast::ChartHandle& chart);

// {"charts": [chart, ...]}
void writeMachineJson(std::ostream& out, const TK::il::ast::MachineHandle& machine);

} // namespace vktk_tool
