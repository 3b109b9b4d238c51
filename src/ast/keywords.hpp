#pragma once

#include "ast/nodes.hpp"

#include <boost/spirit/home/qi/string/symbols.hpp>

namespace TK::il::ast {

// Word-to-enumeration tables of the chart text. Longest-prefix, case-sensitive
// matching, with no word-boundary test after the word. Each table keeps Qi's
// default name "symbols", which is what a diagnostic shows for it.
using StateTypeTable = boost::spirit::qi::symbols<char, StateNode::Type>;
using ScopeTable = boost::spirit::qi::symbols<char, SymbolScopeNode::Scope>;
using SymbolKindTable = boost::spirit::qi::symbols<char, SymbolNode::Kind>;
using PortKindTable = boost::spirit::qi::symbols<char, PortNode::Kind>;

StateTypeTable makeStateTypes();
ScopeTable makeScopeKeywords();
SymbolKindTable makeSymbolKinds();

// The two port-kind tables have no builder of their own: their users fill a
// table in place with these, in the order given.
void addOutPortKinds(PortKindTable& table); // entry, during, out, junction_out
void addInPortKinds(PortKindTable& table);  // reentry, exit, in, junction_in

} // namespace TK::il::ast
