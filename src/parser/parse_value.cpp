#include "parser/parse_value.hpp"

#include "parser/value_grammar.hpp"

#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/parse.hpp>
#include <boost/variant/apply_visitor.hpp>

namespace TK::il::parser {

NumericArray parseValue(const std::string& text, Typing typing)
{
    ast::ValueNode node;
    {
        const ValueGrammar<std::string::const_iterator> grammar;
        auto first = text.begin();
        if (!qi::phrase_parse(first, text.end(), grammar, boost::spirit::ascii::space, node))
            return nullptr;
    }
    if (typing == asDouble)
        return boost::apply_visitor(ValueVisitor<asDouble>(), node.value);
    return boost::apply_visitor(ValueVisitor<asDefined>(), node.value);
}

} // namespace TK::il::parser
