/*
 * Instantiates the grammar once for string iterators and reads lone scalars without building it.
 */
#include "parser/value_grammar_def.hpp"

#include <string>

template struct TK::il::parser::ValueGrammar<std::string::const_iterator>;

bool TK::il::parser::readScalarValue(const std::string& text, ast::ValueNode& node)
{
    return detail::readScalar(text.begin(), text.end(), node);
}
