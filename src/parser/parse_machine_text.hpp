#pragma once

#include "ast/nodes.hpp"

#include <boost/optional/optional.hpp>

#include <string>

namespace TK::il::parser {

// Reads a whole machine text: "machine { CHART... }". Empty when it does not
// parse; a failed expectation has then been reported on standard error (twice
// for a chart that fails inside the machine: the chart's message, then the
// machine's). Node ids go on from wherever the counter stands, and the charts
// are not linked. What follows the machine is treated as by parseChartText,
// a block comment left open there throwing
// boost::spirit::qi::expectation_failure<std::string::const_iterator>.
// Throws TK::il::NestingTooDeep for states nested deeper than the limit.
boost::optional<ast::MachineHandle> parseMachineText(const std::string& text);

} // namespace TK::il::parser
