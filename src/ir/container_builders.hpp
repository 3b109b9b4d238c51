#pragma once

#include "ast/nodes.hpp"
#include "ir/build_context.hpp"
#include "ir/views.hpp"

#include <tk/ir/ir.hpp>

#include <cstdint>
#include <memory>

namespace TK::il {

// The IR container kinds that states become.
enum class ContainerKind : int {
    AtomicSubchart = 0,
    AtomicBox = 1,
    Box = 2,
    ExclusiveState = 3,
    ParallelState = 4,
    GraphicalFunction = 5,
    CorvixFunction = 6,
    BrindorFunction = 7,
    BrindorState = 8,
    TruthTableFunction = 9,
};

// Types outside the enumeration become boxes.
ContainerKind containerKindOf(ast::StateNode::Type type);

// Every container builder type, for the operations written once for all of them.
#define VKTK_IL_FOR_EACH_CONTAINER_BUILDER(X) \
    X(TK::ir::AtomicSubchart::Builder)        \
    X(TK::ir::AtomicBox::Builder)             \
    X(TK::ir::Box::Builder)                   \
    X(TK::ir::ExclusiveState::Builder)        \
    X(TK::ir::ParallelState::Builder)         \
    X(TK::ir::GraphicalFunction::Builder)     \
    X(TK::ir::CorvixFunction::Builder)        \
    X(TK::ir::BrindorFunction::Builder)       \
    X(TK::ir::BrindorState::Builder)          \
    X(TK::ir::TruthTableFunction::Builder)

// The container a child state becomes, with its whole subtree.
std::unique_ptr<qm::zero::ModelElement::Builder> buildContainer(ChartBuildContext& context,
                                                                const ir::StateAdapter<void>& state);

// Fills a container builder: default ports, during and reentry ports,
// symbols, child containers, named ports, junctions, transitions.
template <class B>
void populateContainer(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// One child container per child state, in document order.
template <class B>
void addChildContainers(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state);

// The 1-based position of the state among its parent's children that are
// states but not functions, when the nearest enclosing state that is no box is
// parallel; 0 otherwise.
std::uint32_t computeExecutionOrder(const ir::StateAdapter<void>& state);

// The state property "actionLanguage" as a boolean; 0 when empty.
TK::ir::ActionLanguage getActionLanguage(const ir::StateAdapter<void>& state);

} // namespace TK::il
