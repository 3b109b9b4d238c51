/*
 * Appends hand-made nodes to a syntax tree, for cases that are easier to set up without parsing
 * text. The functions that return a reference give the stored element, not the local handle they
 * filled, so a test can go on editing it. Such a reference should be used before the next addition
 * to the same container, which may move the elements.
 */
#pragma once

// Builds small syntax trees by hand for the tests of the IR construction.

#include "ast/link_parents.hpp"
#include "ast/nodes.hpp"

#include <boost/variant/get.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tree_fixture {

using namespace TK::il::ast;

// Nothing checks the name, so siblings may share one.
inline StateHandle& addState(StateNode& parent, const std::string& name,
                             StateNode::Type type = StateNode::exclusive)
{
    StateHandle handle;
    handle.get().name = name;
    handle.get().type = type;
    parent.children.push_back(handle);
    // The element just pushed holds a StateHandle, so this boost::get cannot throw bad_get.
    return boost::get<StateHandle>(parent.children.back());
}

// Each call adds a separate block, even for an empty list of names.
inline JunctionList& addJunctions(StateNode& parent, const std::vector<std::string>& names)
{
    JunctionList list;
    for (const auto& name : names) {
        JunctionHandle junction;
        junction.get().name = name;
        list.push_back(junction);
    }
    parent.children.push_back(list);
    return boost::get<JunctionList>(parent.children.back());
}

// The list is returned unattached. Order and duplicates are kept and values stay text, so invalid
// ones can be built too.
inline PropertyList properties(const std::vector<std::pair<std::string, std::string>>& entries)
{
    PropertyList list;
    for (const auto& [name, value] : entries) {
        PropertyHandle property;
        property.get().name = name;
        property.get().value = value;
        list.push_back(property);
    }
    return list;
}

inline SymbolScopeNode& addScope(StateNode& parent, SymbolScopeNode::Scope scope,
                                 const std::vector<std::pair<SymbolNode::Kind, std::string>>& symbols)
{
    SymbolScopeHandle handle;
    handle.get().scope = scope;
    for (const auto& [kind, name] : symbols) {
        SymbolHandle symbol;
        symbol.get().kind = kind;
        symbol.get().name = name;
        handle.get().symbols.push_back(symbol);
    }
    parent.children.push_back(handle);
    return boost::get<SymbolScopeHandle>(parent.children.back()).get();
}

// A node of a port block, with the id given.
inline void addPort(PortList& block, PortNode::Kind kind, const std::string& label, NodeId id)
{
    // The port reaches the tree only when the caller appends the block to a state, after filling
    // it.
    PortHandle port;
    port.get().kind = kind;
    port.get().label = label;
    port.get().id = id;
    block.push_back(port);
}

inline TransitionHandle& addTransition(TransitionList& block, std::vector<std::string> source,
                                       std::vector<std::string> destination)
{
    // Only the two paths are set; kind, label and id of the ends are left to the caller.
    TransitionHandle transition;
    transition.get().source.get().path = std::move(source);
    transition.get().destination.get().path = std::move(destination);
    block.push_back(transition);
    return block.back();
}

} // namespace tree_fixture
