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
#include <boost/spirit/home/qi/parser.hpp>
#include <boost/spirit/home/qi/reference.hpp>
#include <boost/spirit/home/qi/string/lit.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/unused.hpp>

#include <cctype>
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

// The platform's classes of every byte under the current locale, looked up
// once per reader instead of once per byte. Grammars and skippers are built
// per call, and nothing in a call changes the locale.
class CharClasses {
public:
    enum Class : unsigned char {
        space = 1,
        alpha = 2,
        alnum = 4,
        print = 8,
        // What the chart grammar's words are made of.
        identifierStart = 16, // a letter or "_"
        identifierByte = 32,  // a letter, a digit or "_"
        valueByte = 64,       // a letter, a digit, "_" or "."
    };

    CharClasses()
    {
        for (int byte = 0; byte < 256; ++byte) {
            unsigned char classes = 0;
            if (std::isspace(byte))
                classes |= space;
            if (std::isalpha(byte))
                classes |= alpha;
            if (std::isalnum(byte))
                classes |= alnum;
            if (std::isprint(byte))
                classes |= print;
            if ((classes & alpha) || byte == '_')
                classes |= identifierStart;
            if ((classes & alnum) || byte == '_')
                classes |= identifierByte | valueByte;
            if (byte == '.')
                classes |= valueByte;
            table_[byte] = classes;
        }
    }

    bool is(Class c, char ch) const { return (table_[static_cast<unsigned char>(ch)] & c) != 0; }

private:
    unsigned char table_[256];
};

// What the grammars skip with: the `skipper` rule applied again and again
// until it fails, in one call. White space is passed over here without a rule
// call for each byte; only where a comment may begin does the rule itself run,
// so comments are matched, and an unclosed one reported, by the rules alone.
template <typename Iterator>
struct TokenSkipper : boost::spirit::qi::primitive_parser<TokenSkipper<Iterator>> {
    template <typename Context, typename It>
    struct attribute {
        using type = boost::spirit::unused_type;
    };

    // Implicit: a grammar can be run with the `skipper` rule itself.
    TokenSkipper(const SkipperRule<Iterator>& skipper) : skipper(&skipper) {}
    TokenSkipper(const boost::spirit::qi::reference<const SkipperRule<Iterator>>& skipper)
        : TokenSkipper(skipper.ref.get())
    {
    }

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context&, const Skipper&, Attribute&) const
    {
        Iterator it = first;
        for (;;) {
            while (it != last && classes.is(CharClasses::space, *it))
                ++it;
            if (it == last || *it != '/' ||
                !skipper->parse(it, last, boost::spirit::unused, boost::spirit::unused, boost::spirit::unused))
                break;
        }
        if (it == first)
            return false;
        first = it;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const
    {
        return boost::spirit::info("skipper");
    }

    const SkipperRule<Iterator>* skipper;
    CharClasses classes;
};

} // namespace TK::il::parser
