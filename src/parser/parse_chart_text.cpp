/*
 * Parses a chart text through parseWholeText, with a grammar built for each call.
 */
#include "parser/parse_chart_text.hpp"

#include "parser/chart_grammar.hpp"
#include "parser/parse_text.hpp"

namespace TK::il::parser {

boost::optional<ast::ChartHandle> parseChartText(const std::string& text)
{
    return parseWholeText<ChartGrammar, ast::ChartHandle>(text);
}

} // namespace TK::il::parser
