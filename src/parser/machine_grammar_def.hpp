#pragma once

#include "ast/tree_adapted.hpp"
#include "parser/machine_grammar.hpp"

#include <boost/phoenix/core.hpp>
#include <boost/spirit/home/qi/char/char.hpp>
#include <boost/spirit/home/qi/nonterminal/error_handler.hpp>
#include <boost/spirit/home/qi/operator/expect.hpp>
#include <boost/spirit/home/qi/operator/kleene.hpp>
#include <boost/spirit/home/qi/string/lit.hpp>
#include <boost/spirit/home/support/argument.hpp>

namespace TK::il::parser {

template <typename Iterator>
MachineGrammar<Iterator>::MachineGrammar()
    : MachineGrammar::base_type(start), report_(ExpectationReport(chartErrorPrefix))
{
    namespace qi = boost::spirit::qi;
    using qi::lit;

    // The machine node is made as `charts` begins, once "machine {" has
    // matched. `charts` cannot fail: a chart that does not parse ends the
    // list where it began, and the "}" is then expected there.
    start = lit("machine") > lit('{') > charts > lit('}');
    charts = *chartGrammar.start;

    start.name("start");
    charts.name("charts");

    qi::on_error<qi::fail>(start, report_(boost::spirit::_1, boost::spirit::_2, boost::spirit::_3, boost::spirit::_4));
}

} // namespace TK::il::parser
