#pragma once

// The passes over the created IR that need no syntax tree: registration in
// the chart, the variables' initial-value parameters, and the order of
// outgoing transitions. The passes that link ports are in transition_ends.hpp.

#include "ir/build_context.hpp"

#include <qm/zero/collections.hpp>
#include <tk/ir/ir.hpp>

#include <cstddef>
#include <vector>

namespace TK::il {

// Visits the container, then each child container with its whole subtree
// before the next one (pre-order). Iterative, so that no nesting depth can
// exhaust the stack.
template <class Visit>
void forEachContainer(const TK::ir::Container& top, Visit&& visit)
{
    std::vector<TK::ir::Container> pending;
    if (top)
        pending.push_back(top);
    while (!pending.empty()) {
        const TK::ir::Container container = std::move(pending.back());
        pending.pop_back();
        visit(container);
        const auto& children = container->getContainers();
        for (std::size_t i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
}

// Gives every junction, symbol, transition, container port and child
// container below `top` its chart link and enters them in the chart's object
// map by zkId: container ports only when they have a database object, the
// during and reentry ports never. Each child container's default in port is
// linked to its default entry port and its default out port to its default
// exit port. `top` itself is left to the caller.
void registerObjects(ChartBuildContext& context, const TK::ir::Container& top, const TK::ir::Chart& chart);

// Lets the variable of every data and message symbol in the subtree be its
// own unique initial-value parameter. Events have no variable.
void setUniqueInitParams(ChartBuildContext& context, const TK::ir::Container& top);

// Orders the outgoing transitions of every out, entry and during port and of
// every junction's out port in the subtree.
void sortOutTransitions(ChartBuildContext& context, const TK::ir::Container& top, const TK::ir::Chart& chart);

using TransitionLess = bool (*)(const TK::ir::Transition&, const TK::ir::Transition&);

// Reorders the collection ascending by `less`, inside one operation of the
// collection. Stable: transitions with equal keys keep their order, so one
// text always gives one IR.
void sortTransitions(qm::zero::OwnedCollection<TK::ir::Transition>& transitions, TransitionLess less);

// By execution order.
bool transitionOrderLess(const TK::ir::Transition& a, const TK::ir::Transition& b);

} // namespace TK::il
