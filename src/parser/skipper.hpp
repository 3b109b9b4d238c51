#pragma once

// What the chart and machine texts pass over between tokens: white space,
// line comments and block comments.

#include <boost/spirit/home/qi/auxiliary/eoi.hpp>
#include <boost/spirit/home/qi/auxiliary/eol.hpp>
#include <boost/spirit/home/qi/char/char.hpp>
#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/nonterminal/rule.hpp>
#include <boost/spirit/home/qi/operator/alternative.hpp>
#include <boost/spirit/home/qi/operator/difference.hpp>
#include <boost/spirit/home/qi/operator/expect.hpp>
#include <boost/spirit/home/qi/operator/kleene.hpp>
#include <boost/spirit/home/qi/operator/sequence.hpp>
#include <boost/spirit/home/qi/string/lit.hpp>

#include <string>

namespace TK::il::parser {

// The readers walk the text's bytes with this.
using TextIterator = std::string::const_iterator;

// The type of the skipper every skipping rule of the chart and machine
// grammars is declared with.
template <typename Iterator>
using SkipperRule = boost::spirit::qi::rule<Iterator>;

// The three skipper rules. `skipper` consumes one white-space byte or one
// comment per call. The rules refer to each other, so the object is neither
// copied nor moved.
template <typename Iterator>
struct CommentSkipper {
    SkipperRule<Iterator> lineComment;
    SkipperRule<Iterator> blockComment;
    SkipperRule<Iterator> skipper;

    CommentSkipper()
    {
        namespace qi = boost::spirit::qi;
        using qi::eoi;
        using qi::eol;
        using qi::lit;
        using qi::standard::char_;
        using qi::standard::space;

        // The end of line (CR LF, CR or LF) belongs to the comment.
        lineComment = lit("//") >> *(char_ - eol) >> (eol | eoi);
        // A line comment inside takes the rest of its line, a "*/" on it
        // included. Block comments do not nest.
        blockComment = lit("/*") >> *(lineComment | (char_ - lit("*/"))) > lit("*/");
        skipper = space | blockComment | lineComment;

        lineComment.name("lineComment");
        blockComment.name("blockComment");
        skipper.name("skipper");
    }

    CommentSkipper(const CommentSkipper&) = delete;
    CommentSkipper& operator=(const CommentSkipper&) = delete;
};

} // namespace TK::il::parser
