#pragma once

// The syntax tree as JSON, shared by the ast and machine subcommands.

#include "ast/nodes.hpp"

#include <nlohmann/json.hpp>

#include <iosfwd>

namespace vktk_tool {

using Json = nlohmann::ordered_json;

// Every node with its id, enumerations as their words (a value without a word
// as its number) and back links as the ids they lead to, or null.
Json chartJson(const TK::il::ast::ChartHandle& chart);

// {"charts": [chart, ...]}
Json machineJson(const TK::il::ast::MachineHandle& machine);

// Indented by two, with a line feed after it. Texts are bytes; what is not
// UTF-8 comes out as U+FFFD.
void writeJson(std::ostream& out, const Json& json);

} // namespace vktk_tool
