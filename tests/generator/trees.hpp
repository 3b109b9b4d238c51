/*
 * Builds syntax trees from nested calls, so that a test can spell out a tree much as its text
 * would look. Each builder makes a fresh handle, fills the node behind it and returns the handle,
 * which the next call out puts into its own node. The builders set neither ids nor back links such
 * as owner and chart, so a tree made here should be compared without them. workedExample puts the
 * builders together into one chart on which tests rely by position.
 */
#pragma once

// Trees built by hand for the generator tests.

#include "ast/nodes.hpp"

#include <string>
#include <utility>
#include <vector>

namespace generator_test {

using TK::il::ast::ChartHandle;
using TK::il::ast::Child;
using TK::il::ast::JunctionHandle;
using TK::il::ast::JunctionList;
using TK::il::ast::MachineHandle;
using TK::il::ast::PortHandle;
using TK::il::ast::PortNode;
using TK::il::ast::PropertyHandle;
using TK::il::ast::PropertyList;
using TK::il::ast::StateHandle;
using TK::il::ast::StateNode;
using TK::il::ast::SymbolHandle;
using TK::il::ast::SymbolNode;
using TK::il::ast::SymbolScopeHandle;
using TK::il::ast::SymbolScopeNode;
using TK::il::ast::TransitionHandle;
using TK::il::ast::TransitionList;

// Takes its strings by value and moves them into the node, as the other builders do, so
// temporaries are not copied again.
inline PropertyHandle property(std::string name, std::string value)
{
    PropertyHandle handle;
    handle.get().name = std::move(name);
    handle.get().value = std::move(value);
    return handle;
}

inline SymbolHandle symbol(SymbolNode::Kind kind, std::string name, PropertyList properties = {})
{
    SymbolHandle handle;
    // Has to be a reference: the fields must be set in the node that the returned handle leads to,
    // not in a copy.
    auto& node = handle.get();
    node.kind = kind;
    node.name = std::move(name);
    node.properties = std::move(properties);
    return handle;
}

// A scope with no symbols is allowed and is what the default gives.
inline SymbolScopeHandle scope(SymbolScopeNode::Scope which, std::vector<SymbolHandle> symbols = {})
{
    SymbolScopeHandle handle;
    handle.get().scope = which;
    handle.get().symbols = std::move(symbols);
    return handle;
}

inline JunctionHandle junction(std::string name, PropertyList properties = {})
{
    JunctionHandle handle;
    handle.get().name = std::move(name);
    handle.get().properties = std::move(properties);
    return handle;
}

// The label defaults to the word "default", not to an empty string, so port({"A"}, PortNode::out)
// carries that label. An empty path is allowed and makes a port without a path.
inline PortHandle port(std::vector<std::string> path, PortNode::Kind kind, std::string label = "default")
{
    PortHandle handle;
    auto& node = handle.get();
    node.path = std::move(path);
    node.kind = kind;
    node.label = std::move(label);
    return handle;
}

// Without further arguments the transition has an empty label and no properties. The ends are
// complete ports, built beforehand with their own kinds and labels.
inline TransitionHandle transition(PortHandle source, PortHandle destination, std::string label = {},
                                   PropertyList properties = {})
{
    TransitionHandle handle;
    auto& node = handle.get();
    node.source = source;
    node.destination = destination;
    node.label = std::move(label);
    node.properties = std::move(properties);
    return handle;
}

// Child is a variant, so blocks of different kinds can stand in one braced list. Their order is
// kept and becomes the index under which they are found.
inline StateHandle state(StateNode::Type type, std::string name, std::vector<Child> children = {})
{
    StateHandle handle;
    auto& node = handle.get();
    node.type = type;
    node.name = std::move(name);
    node.children = std::move(children);
    return handle;
}

// Only the root is filled in; the state's link to its chart is left as it was.
inline ChartHandle chart(StateHandle root)
{
    ChartHandle handle;
    handle.get().root = root;
    return handle;
}

// The charts keep the order given, which is the order in which machines are compared.
inline MachineHandle machine(std::vector<ChartHandle> charts)
{
    MachineHandle handle;
    handle.get().charts = std::move(charts);
    return handle;
}

// The chart of the worked example: every kind of block, a labelled
// transition, a junction end with a property, a leaf and a state with a body.
inline ChartHandle workedExample()
{
    // Each call builds a new tree, so one can be changed and compared with another. The positions
    // of the six children are part of the contract: tests reach the scope at 0, the properties at
    // 1, the junctions at 2 and the transitions at 3, and expect a size of 6, so a new block
    // changes their expected reports.
    return chart(state(
        StateNode::exclusive, "Chart",
        {scope(SymbolScopeNode::locals, {symbol(SymbolNode::data, "x"), symbol(SymbolNode::event, "go")}),
         PropertyList{property("k", "v")}, JunctionList{junction("J")},
         TransitionList{transition(port({"A"}, PortNode::out), port({"B"}, PortNode::in), "go"),
                        transition(port({"J"}, PortNode::junction_out), port({"B"}, PortNode::in), "",
                                   {property("k", "2")})},
         state(StateNode::exclusive, "A"),
         state(StateNode::atomic, "B", {PropertyList{property("p", "q")}})}));
}

} // namespace generator_test
