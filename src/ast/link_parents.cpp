/*
 * Walks a chart from its root state down and stores raw back pointers in the nodes it meets.
 * linkParents handles the root, linkChild picks the work by the variant's index, and nested states
 * come back to it through linkStateChild, one recursion per level. The pointers address handles
 * where they lie in their vectors, so a vector that reallocates afterwards leaves them dangling;
 * link once the tree is complete.
 */
#include "ast/link_parents.hpp"

#include <boost/variant/get.hpp>

namespace TK::il::ast {

namespace {

template <typename List>
void setOwners(List& handles, StateHandle* owner)
{
    for (auto& handle : handles)
        handle.get().owner = owner;
}

// Links one child of the state held by `holder`.
void linkChild(Child& child, StateHandle* holder, ChartNode* chart)
{
    switch (static_cast<ChildIndex>(child.which())) {
    case ChildIndex::symbolScope: {
        SymbolScopeNode& scope = boost::get<SymbolScopeHandle>(child).get();
        scope.owner = holder;
        for (auto& symbol : scope.symbols)
            symbol.get().scope = &scope;
        break;
    }
    case ChildIndex::state: {
        StateHandle& handle = boost::get<StateHandle>(child);
        StateNode& state = handle.get();
        state.chart = chart;
        state.parent = holder;
        // `handle` is the element inside the variant, not a copy, so its address stays usable
        // after this call returns.
        const LinkContext inner{&handle, chart};
        for (auto& grandchild : state.children)
            linkStateChild(grandchild, inner);
        break;
    }
    case ChildIndex::junctionBlock:
        setOwners(boost::get<JunctionList>(child), holder);
        break;
    case ChildIndex::transitionBlock:
        setOwners(boost::get<TransitionList>(child), holder);
        break;
    case ChildIndex::propertyBlock:
        break;
    case ChildIndex::portBlock:
        setOwners(boost::get<PortList>(child), holder);
        break;
    }
}

} // namespace

void linkParents(ChartHandle& chart)
{
    ChartNode& chartNode = chart.get();
    StateNode& root = chartNode.root.get();
    root.id = 0;
    root.chart = &chartNode;
    for (auto& child : root.children)
        linkChild(child, &chartNode.root, &chartNode);
}

void linkStateChild(Child& child, const LinkContext& context)
{
    linkChild(child, context.parent, context.chart);
}

} // namespace TK::il::ast
