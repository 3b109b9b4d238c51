/*
 * Supplies the ChartGrammar code that the header's extern template declaration leaves other
 * sources to link against.
 */
#include "parser/chart_grammar_def.hpp"

namespace TK::il::parser {

template class ChartGrammar<TextIterator>;

} // namespace TK::il::parser
