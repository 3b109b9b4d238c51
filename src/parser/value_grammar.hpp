#pragma once

#include "parser/diagnostics.hpp"
#include "parser/value_node.hpp"

#include <boost/phoenix/function/function.hpp>
#include <boost/spirit/home/qi/nonterminal/grammar.hpp>
#include <boost/spirit/home/qi/nonterminal/rule.hpp>
#include <boost/spirit/home/support/common_terminals.hpp>

#include <cstdint>
#include <string>

namespace TK::il::parser {

namespace qi = boost::spirit::qi;

// A value text skips ASCII white space only; it has no comments.
using ValueSkipper = boost::spirit::ascii::space_type;

// A typed scalar or matrix ("int8 5", "uint16 [1, 2; 3, 4]") or an untyped
// number or matrix, read as double. Refers to its own rules, so it is built
// in place and never copied.
template <typename Iterator>
struct ValueGrammar : qi::grammar<Iterator, ast::ValueNode(), ValueSkipper> {
    ValueGrammar();

private:
    // Every rule is named from the one text.
    explicit ValueGrammar(const std::string& ruleName);

public:

    template <typename T>
    using TypedRule = qi::rule<Iterator, ast::TypedValue<T>(), ValueSkipper>;

    boost::phoenix::function<ExpectationReport> report;

    qi::rule<Iterator, ast::ValueNode(), ValueSkipper> numericValue;
    TypedRule<std::uint8_t> booleanValue;
    TypedRule<float> singleValue;
    TypedRule<double> doubleValue;
    TypedRule<std::int8_t> int8Value;
    TypedRule<std::int16_t> int16Value;
    TypedRule<std::int32_t> int32Value;
    TypedRule<std::int64_t> int64Value;
    TypedRule<std::uint8_t> uint8Value;
    TypedRule<std::uint16_t> uint16Value;
    TypedRule<std::uint32_t> uint32Value;
    TypedRule<std::uint64_t> uint64Value;
    TypedRule<double> untypedValue;
};

// The value of a text that is one scalar, typed or not, as the grammar reads
// it but without building one. False, leaving the node alone, where the value
// is a matrix or the text holds none: the grammar then reads it afresh, with
// its message if any.
bool readScalarValue(const std::string& text, ast::ValueNode& node);

} // namespace TK::il::parser
