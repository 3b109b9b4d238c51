#pragma once

#include "ast/nodes.hpp"

#include <boost/optional/optional.hpp>

#include <string>

namespace TK::il::parser {

// Reads a whole chart text. Empty when it does not parse; a failed
// expectation has then been reported on standard error. White space and
// comments after the chart are passed over and anything else there is
// ignored, but a block comment left open there throws
// boost::spirit::qi::expectation_failure<std::string::const_iterator>.
// Throws TK::il::NestingTooDeep for states nested deeper than the limit.
boost::optional<ast::ChartHandle> parseChartText(const std::string& text);

} // namespace TK::il::parser
