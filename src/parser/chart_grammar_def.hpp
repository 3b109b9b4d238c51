#pragma once

#include "ast/tree_adapted.hpp"
#include "parser/chart_grammar.hpp"

#include <boost/phoenix/core.hpp>
#include <boost/proto/literal.hpp>
#include <boost/spirit/home/qi/auxiliary/attr.hpp>
#include <boost/spirit/home/qi/char/char.hpp>
#include <boost/spirit/home/qi/copy.hpp>
#include <boost/spirit/home/qi/nonterminal/error_handler.hpp>
#include <boost/spirit/home/qi/operator/alternative.hpp>
#include <boost/spirit/home/qi/operator/and_predicate.hpp>
#include <boost/spirit/home/qi/operator/expect.hpp>
#include <boost/spirit/home/qi/operator/plus.hpp>
#include <boost/spirit/home/qi/operator/sequence.hpp>
#include <boost/spirit/home/qi/string/lit.hpp>
#include <boost/spirit/home/qi/string/symbols.hpp>
#include <boost/spirit/home/support/argument.hpp>

namespace TK::il::parser {

template <typename Iterator>
ChartGrammar<Iterator>::ChartGrammar()
    : ChartGrammar::base_type(start),
      scopeKeywords(ast::makeScopeKeywords()),
      symbolKinds(ast::makeSymbolKinds()),
      stateTypes(ast::makeStateTypes()),
      report_(ExpectationReport(chartErrorPrefix))
{
    namespace qi = boost::spirit::qi;
    using ast::PortNode;
    using qi::attr;
    using qi::lit;

    ast::addInPortKinds(inPortKinds);
    ast::addOutPortKinds(outPortKinds);

    const ClassChar<Iterator> print(classes_, CharClasses::print, "print");
    const WordText<Iterator> identifierText(classes_, WordText<Iterator>::identifier);
    const WordText<Iterator> bareValue(classes_, WordText<Iterator>::bareValue);
    const StateEntry<Iterator> stateEntry(nesting_);
    // Where each rule's node is made; see MakeNode.
    const MakeNode<Iterator> node(*pool_.pool);
    const StateNamed<Iterator> stateNamed;
    // The brace body of a symbol, junction or transition.
    const auto body = qi::copy((lit('{') > +property > lit('}')) | lit(';'));
    // A transition end. Every alternative fills the one port node: it is made
    // after the at sign, or else as the dotted name of the second one begins.
    const auto port = [&](ast::PortKindTable& kinds, PortNode::Kind junctionKind, PortNode::Kind plainKind) {
        const auto portLabel = qi::copy((lit(':') > identifier) | attr(std::string("default")));
        return qi::copy((lit('@') >> node >> qualifiedName >> attr(junctionKind) >> attr(std::string("default"))) |
                        (node >> qualifiedName >> ((lit(':') > kinds) | attr(plainKind)) >> portLabel) |
                        (attr(std::vector<std::string>()) >> (lit(':') > kinds) >> portLabel));
    };

    start = lit("chart") > node > state;
    state = boost::proto::lit(stateEntry) >> node >> (stateTypes | attr(ast::StateNode::exclusive)) >> identifier >>
            stateNamed >> ((lit('{') >> children >> lit('}')) | lit(';'));
    // The white space and comments before a child are passed over once, not
    // again by each rule that is tried there.
    children = ChildList<Iterator, ChartGrammar>(*this);
    // A scope node has no id: nothing can tell whether a child that is no scope
    // made one, so none is made before a scope word has been seen.
    symbolScope = &scopeKeywords >> node >> (scopeKeywords > lit('{') > +symbol > lit('}'));
    symbol = node >> (symbolKinds | attr(ast::SymbolNode::data)) >> identifier >> body;
    junctions = lit("junctions") > lit('{') > +junction > lit('}');
    junction = node >> (identifier > body);
    transitions = lit("transitions") > lit('{') > +transition > lit('}');
    transition = node >> sourcePort >> lit("->") >> destinationPort >> (label | attr(std::string())) >> body;
    sourcePort = port(outPortKinds, PortNode::junction_out, PortNode::out);
    destinationPort = port(inPortKinds, PortNode::junction_in, PortNode::in);
    properties = lit("properties") > lit('{') > +property > lit('}');
    property = node >> (identifier > lit(':') > value > lit(';'));
    qualifiedName = DottedName<Iterator>(identifierText);
    identifier = identifierText;
    label = QuotedText<Iterator>(print);
    value = bareValue | label;

    // qualifiedName keeps the default name; it can never be named in a
    // diagnostic anyway.
    start.name("start");
    state.name("state");
    children.name("children");
    symbolScope.name("symbolScope");
    symbol.name("symbol");
    properties.name("properties");
    property.name("property");
    junctions.name("junctions");
    junction.name("junction");
    transitions.name("transitions");
    transition.name("transition");
    sourcePort.name("sourcePort");
    destinationPort.name("destinationPort");
    identifier.name("identifier");
    label.name("label");
    value.name("value");

    qi::on_error<qi::fail>(start, report_(boost::spirit::_1, boost::spirit::_2, boost::spirit::_3, boost::spirit::_4));
}

} // namespace TK::il::parser
