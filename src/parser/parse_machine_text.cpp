#include "parser/parse_machine_text.hpp"

#include "parser/machine_grammar.hpp"
#include "parser/skipper.hpp"

#include <boost/spirit/home/qi/parse.hpp>

namespace TK::il::parser {

boost::optional<ast::MachineHandle> parseMachineText(const std::string& text)
{
    namespace qi = boost::spirit::qi;

    // Built afresh for every text; both go before this returns.
    const CommentSkipper<TextIterator> skip;
    MachineGrammar<TextIterator> grammar;
    grammar.setTextBegin(text.begin());

    ast::MachineHandle machine;
    TextIterator first = text.begin();
    const TextIterator last = text.end();
    if (!qi::phrase_parse(first, last, grammar, skip.skipper, qi::skip_flag::dont_postskip, machine))
        return boost::none;
    // Outside the start rule's error handler, as for a chart text.
    while (qi::parse(first, last, skip.skipper)) {
    }
    return machine;
}

} // namespace TK::il::parser
