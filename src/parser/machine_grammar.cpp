/*
 * Instantiates the machine grammar for TextIterator, matching the header's extern template
 * declaration.
 */
#include "parser/machine_grammar_def.hpp"

namespace TK::il::parser {

template class MachineGrammar<TextIterator>;

} // namespace TK::il::parser
