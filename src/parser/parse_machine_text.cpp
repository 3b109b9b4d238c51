/*
 * Parses a machine text through parseWholeText, whose grammar hands each chart to an embedded
 * chart grammar.
 */
#include "parser/parse_machine_text.hpp"

#include "parser/machine_grammar.hpp"
#include "parser/parse_text.hpp"

namespace TK::il::parser {

boost::optional<ast::MachineHandle> parseMachineText(const std::string& text)
{
    return parseWholeText<MachineGrammar, ast::MachineHandle>(text);
}

} // namespace TK::il::parser
