#include "parser/value_grammar_def.hpp"

#include <string>

template struct TK::il::parser::ValueGrammar<std::string::const_iterator>;
