#pragma once

// The chart text generator. Included only by the generator's sources: it
// brings in Karma.

#include "ast/nodes.hpp"

#include <boost/spirit/home/karma/nonterminal/grammar.hpp>
#include <boost/spirit/home/karma/nonterminal/rule.hpp>
#include <boost/spirit/home/karma/string/symbols.hpp>

#include <string>
#include <vector>

namespace TK::il::generator {

// Writes a chart as chart text. No rule has a delimiter of its own; the
// caller's delimiter is written once, after the start rule.
template <typename OutputIterator>
struct ChartGenerator : boost::spirit::karma::grammar<OutputIterator, ast::ChartHandle()> {
    ChartGenerator();

    template <typename Attribute>
    using Rule = boost::spirit::karma::rule<OutputIterator, Attribute()>;
    template <typename T>
    using Words = boost::spirit::karma::symbols<T, std::string>;

    Rule<ast::ChartHandle> start;
    Rule<ast::StateHandle> state;
    Rule<std::vector<ast::Child>> children;
    Rule<ast::SymbolScopeHandle> symbolScope;
    Rule<ast::SymbolHandle> symbol;
    Rule<ast::PropertyList> properties;
    Rule<ast::PropertyHandle> property;
    Rule<ast::JunctionList> junctions;
    Rule<ast::JunctionHandle> junction;
    Rule<ast::TransitionList> transitions;
    Rule<ast::TransitionHandle> transition;
    Rule<ast::PortHandle> sourcePort;
    Rule<ast::PortHandle> destinationPort;
    Rule<std::vector<std::string>> qualifiedName;

    // The braced property body or ";", shared by symbols, junctions and
    // transitions; and what makes the written text read back: a transition's
    // label and property values quoted with escapes, port labels.
    Rule<ast::PropertyList> propertyBody;
    // A text rule of its own makes the escaped characters a string to the
    // alternatives, which skip a branch whose attribute does not match.
    Rule<std::string> label;
    Rule<std::string> labelText;
    Rule<std::string> value;
    Rule<std::string> valueText;
    Rule<char> escaped;
    Rule<std::string> portLabel;

    Words<ast::SymbolScopeNode::Scope> scopeWords;
    Words<ast::SymbolNode::Kind> symbolKindWords;
    Words<ast::StateNode::Type> stateTypeWords;
    Words<ast::PortNode::Kind> inPortKindWords;
    Words<ast::PortNode::Kind> outPortKindWords;
};

} // namespace TK::il::generator
