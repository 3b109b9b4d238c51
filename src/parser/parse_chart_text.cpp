#include "parser/parse_chart_text.hpp"

#include "parser/chart_grammar.hpp"
#include "parser/skipper.hpp"

#include <boost/spirit/home/qi/parse.hpp>

namespace TK::il::parser {

boost::optional<ast::ChartHandle> parseChartText(const std::string& text)
{
    namespace qi = boost::spirit::qi;

    // Built afresh for every text; both go before this returns.
    const CommentSkipper<TextIterator> skip;
    ChartGrammar<TextIterator> grammar;
    grammar.setTextBegin(text.begin());

    ast::ChartHandle chart;
    TextIterator first = text.begin();
    const TextIterator last = text.end();
    if (!qi::phrase_parse(first, last, grammar, skip.skipper, qi::skip_flag::dont_postskip, chart))
        return boost::none;
    // Outside the start rule's error handler: a block comment left open here
    // escapes as an exception.
    while (qi::parse(first, last, skip.skipper)) {
    }
    return chart;
}

} // namespace TK::il::parser
