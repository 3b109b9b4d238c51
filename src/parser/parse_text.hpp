#pragma once

#include "parser/skipper.hpp"

#include <boost/optional/optional.hpp>
#include <boost/spirit/home/qi/parse.hpp>

#include <string>

namespace TK::il::parser {

// Runs a chart or machine grammar over a whole text: the skipper and the
// grammar are built afresh and go before this returns. Empty when the text
// does not parse. White space and comments after it are passed over outside
// the grammar's error handler, so a block comment left open there escapes as
// an exception; anything else there is ignored.
template <template <typename> class Grammar, typename Handle>
boost::optional<Handle> parseWholeText(const std::string& text)
{
    namespace qi = boost::spirit::qi;

    const CommentSkipper<TextIterator> skip;
    Grammar<TextIterator> grammar;
    grammar.setTextBegin(text.begin());

    Handle handle;
    TextIterator first = text.begin();
    const TextIterator last = text.end();
    if (!qi::phrase_parse(first, last, grammar, skip.skipper, qi::skip_flag::dont_postskip, handle))
        return boost::none;
    while (qi::parse(first, last, skip.skipper)) {
    }
    return handle;
}

} // namespace TK::il::parser
