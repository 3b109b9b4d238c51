/*
 * Builds the shared predicates over children and symbols from three small factories: one compares
 * the variant's index, one looks into a state node and one compares a symbol's kind.
 */
#include "ast/child_filters.hpp"

#include <boost/variant/get.hpp>

namespace TK::il::ast {

namespace {

ChildFilter hasIndex(ChildIndex index)
{
    // which() counts the variant's types from zero, so ChildIndex must follow their order.
    return [index](const Child& child) { return child.which() == static_cast<int>(index); };
}

// Reads the child's state (creating it when the handle is empty) only when the
// child is a state at all.
template <typename Test>
ChildFilter stateWhere(Test test)
{
    return [test](const Child& child) {
        // The pointer form of get gives null for another type instead of throwing, and the && then
        // keeps the test from running.
        const auto* state = boost::get<StateHandle>(&child);
        return state != nullptr && test(state->get());
    };
}

SymbolFilter kindIs(SymbolNode::Kind kind)
{
    return [kind](const SymbolHandle& symbol) { return symbol.get().kind == kind; };
}

} // namespace

// These objects are filled in during dynamic initialization, so a static initializer in another
// source file must not rely on them being ready.
const ChildFilter isState = hasIndex(ChildIndex::state);
const ChildFilter isBox = stateWhere([](const StateNode& s) { return s.type == StateNode::box; });
const ChildFilter isFunction = stateWhere([](const StateNode& s) { return isFunctionType(s); });
const ChildFilter isExclusiveOrParallel = stateWhere(
    [](const StateNode& s) { return s.type == StateNode::exclusive || s.type == StateNode::parallel; });
const ChildFilter isJunctionBlock = hasIndex(ChildIndex::junctionBlock);
const ChildFilter isPortBlock = hasIndex(ChildIndex::portBlock);
const ChildFilter isTransitionBlock = hasIndex(ChildIndex::transitionBlock);
const ChildFilter isSymbolScope = hasIndex(ChildIndex::symbolScope);
const ChildFilter isPropertyBlock = hasIndex(ChildIndex::propertyBlock);
const SymbolFilter isData = kindIs(SymbolNode::data);
const SymbolFilter isMessage = kindIs(SymbolNode::message);
const SymbolFilter isEvent = kindIs(SymbolNode::event);

} // namespace TK::il::ast
