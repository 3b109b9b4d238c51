/*
 * Turns a value text into a numeric array in two steps: readValue parses it into a node, trying a
 * scalar reader before the full grammar, and toArray visits that node.
 */
#include "parser/parse_value.hpp"

#include "parser/value_grammar.hpp"

#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/parse.hpp>
#include <boost/variant/apply_visitor.hpp>

namespace TK::il::parser {

NumericArray parseValue(const std::string& text, Typing typing)
{
    const std::optional<ast::ValueNode> value = readValue(text);
    // Null means either that nothing parsed or that toArray met a matrix whose rows differ in
    // length.
    return value ? toArray(*value, typing) : nullptr;
}

std::optional<ast::ValueNode> readValue(const std::string& text)
{
    std::optional<ast::ValueNode> node(std::in_place);
    if (readScalarValue(text, *node))
        return node;
    const ValueGrammar<std::string::const_iterator> grammar;
    auto first = text.begin();
    // Where first stops is not compared with the end, so trailing text does not fail the parse.
    if (!qi::phrase_parse(first, text.end(), grammar, boost::spirit::ascii::space, *node))
        node.reset();
    return node;
}

NumericArray toArray(const ast::ValueNode& value, Typing typing)
{
    if (typing == asDouble)
        return boost::apply_visitor(ValueVisitor<asDouble>(), value.value);
    return boost::apply_visitor(ValueVisitor<asDefined>(), value.value);
}

} // namespace TK::il::parser
