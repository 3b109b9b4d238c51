#pragma once

#include "ast/nodes.hpp"

#include <boost/optional/optional.hpp>

#include <string>

namespace TK::il::generator {

// The chart text of a chart, ended by a line feed and one space; empty when
// the root state's type has no word, or when states are nested deeper than
// the reader accepts (maxStateNesting) or hold themselves. Creates the node of every empty handle
// it reads, taking node ids from the process-wide counter.
boost::optional<std::string> generateChartText(const ast::ChartHandle& chart);

// The machine text, likewise; empty when no chart of the machine is written.
boost::optional<std::string> generateMachineText(const ast::MachineHandle& machine);

} // namespace TK::il::generator
