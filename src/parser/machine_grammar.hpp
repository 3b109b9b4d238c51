#pragma once

// The grammar of the machine text: "machine", then a braced list of chart
// texts. Only the parser's own sources include this; the rules are defined in
// machine_grammar_def.hpp and instantiated once, in machine_grammar.cpp, for
// TextIterator.

#include "ast/nodes.hpp"
#include "parser/chart_grammar.hpp"
#include "parser/diagnostics.hpp"
#include "parser/skipper.hpp"

#include <boost/phoenix/function/function.hpp>
#include <boost/spirit/home/qi/nonterminal/grammar.hpp>
#include <boost/spirit/home/qi/nonterminal/rule.hpp>

#include <vector>

namespace TK::il::parser {

// Its `start` rule parses one machine into the handle given as attribute and
// reports a failed expectation on standard error. Each chart goes through the
// embedded chart grammar, whose own handler reports the chart's failures
// first. Neither copied nor moved once built.
template <typename Iterator>
class MachineGrammar
    : public boost::spirit::qi::grammar<Iterator, ast::MachineHandle(), TokenSkipper<Iterator>> {
public:
    using Skipper = TokenSkipper<Iterator>;

    MachineGrammar();
    MachineGrammar(const MachineGrammar&) = delete;
    MachineGrammar& operator=(const MachineGrammar&) = delete;

    // See ChartGrammar::setTextBegin.
    void setTextBegin(Iterator first) { chartGrammar.setTextBegin(first); }

    boost::spirit::qi::rule<Iterator, ast::MachineHandle(), Skipper> start;
    boost::spirit::qi::rule<Iterator, std::vector<ast::ChartHandle>(), Skipper> charts;
    ChartGrammar<Iterator> chartGrammar;

private:
    boost::phoenix::function<ExpectationReport> report_;
};

extern template class MachineGrammar<TextIterator>;

} // namespace TK::il::parser
