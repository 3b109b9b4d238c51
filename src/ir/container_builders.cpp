/*
 * Turns syntax tree states into IR container builders, subtree by subtree. buildContainer and
 * addChildContainers both go through withContainerOfKind, which picks the builder type;
 * buildContainerOf then sets the fields of that kind and calls populateContainer, which comes back
 * to addChildContainers for the nested states. Execution orders come from computeExecutionOrder
 * for a single state and from ChildPositions when the children are walked, and the two must follow
 * the same rule.
 */
#include "ir/container_builders.hpp"

#include "ast/child_filters.hpp"
#include "ir/junctions_transitions.hpp"
#include "ir/ports.hpp"
#include "ir/properties.hpp"
#include "ir/symbols.hpp"

#include <boost/variant/get.hpp>
#include <yb/i18n/ustring.hpp>

#include <type_traits>

namespace TK::il {

ContainerKind containerKindOf(ast::StateNode::Type type)
{
    // Indexed by the numeric value of the type, so the entries must stay in the order of the
    // enumerators of ast::StateNode::Type. That is not the order of ContainerKind: index 4 gives
    // GraphicalFunction, whose own value is 5. A type of -1 or 10 misses the table and gives Box.
    static constexpr ContainerKind byType[] = {
        ContainerKind::AtomicSubchart,  ContainerKind::AtomicBox,         ContainerKind::Box,
        ContainerKind::ExclusiveState,  ContainerKind::GraphicalFunction, ContainerKind::CorvixFunction,
        ContainerKind::ParallelState,   ContainerKind::BrindorFunction,   ContainerKind::BrindorState,
        ContainerKind::TruthTableFunction,
    };
    const auto index = static_cast<int>(type);
    return index >= 0 && index < 10 ? byType[index] : ContainerKind::Box;
}

TK::ir::ActionLanguage getActionLanguage(const ir::StateAdapter<void>& state)
{
    return TK::ir::ActionLanguage(booleanOr(getStateProperty(state, "actionLanguage"), false));
}

namespace {

// Whether the children of a state take positions: the nearest enclosing state
// that is no box, the state itself included, is parallel.
bool childrenAreOrdered(const ast::StateHandle* parent)
{
    // Only plain boxes are climbed through. A state in a box in a parallel state is ordered, but
    // an atomic box in between ends the climb with false.
    for (const ast::StateHandle* ancestor = parent; ancestor != nullptr; ancestor = ancestor->get().parent) {
        const ContainerKind kind = containerKindOf(ancestor->get().type);
        if (kind == ContainerKind::ParallelState)
            return true;
        if (kind != ContainerKind::Box)
            return false;
    }
    return false;
}

// Functions take no position among their siblings; every other state does.
bool takesPosition(const ast::Child& child)
{
    return ast::isState(child) && !ast::isFunction(child);
}

// The execution orders of a state's children, handed out in document order in
// one walk: counting the siblings afresh for every child would cost the square
// of their number.
class ChildPositions {
public:
    // The climb through the enclosing boxes is done once per parent, not once per child.
    explicit ChildPositions(const ir::StateAdapter<void>& parent) : ordered_(childrenAreOrdered(&parent.handle())) {}

    // The order of the next child state, which must be `child`.
    std::uint32_t next(const ir::StateAdapter<void>& child)
    {
        // Returning before the count goes up leaves no gap: a state, a function and a state under
        // a parallel parent get 1, 0 and 2.
        if (ast::isFunctionType(child.node()))
            return 0;
        ++position_;
        return ordered_ ? position_ : 0;
    }

private:
    bool ordered_;
    std::uint32_t position_ = 0;
};

} // namespace

std::uint32_t computeExecutionOrder(const ir::StateAdapter<void>& state)
{
    const ast::StateHandle* parent = state->parent;
    if (parent == nullptr || !childrenAreOrdered(parent))
        return 0;
    std::uint32_t position = 0;
    for (const ast::Child& child : parent->get().children) {
        if (!takesPosition(child))
            continue;
        ++position;
        // The get would throw for a child that is no state, but takesPosition has filtered those
        // out. It skips functions too, so a function matches nothing and ends at the 0 below.
        if (boost::get<ast::StateHandle>(child).get().id == state->id)
            return position;
    }
    return 0;
}

namespace {

enum class AttributeGroup { state, function, box };

// Decided at compile time from the IR base classes. A container that derives from neither State
// nor Box counts as a function and gets a function's fields.
template <class B>
constexpr AttributeGroup attributeGroupOf()
{
    using Element = typename B::ElementClass;
    if constexpr (std::is_base_of_v<TK::ir::State, Element>)
        return AttributeGroup::state;
    else if constexpr (std::is_base_of_v<TK::ir::Box, Element>)
        return AttributeGroup::box;
    else
        return AttributeGroup::function;
}

// Recurses through populateContainer, so the call stack grows with the nesting of the states.
template <class B>
std::unique_ptr<B> buildContainerOf(ChartBuildContext& context, const ir::StateAdapter<void>& state,
                                    std::uint32_t executionOrder)
{
    auto builder = std::make_unique<B>(context.model);
    builder->doSetZkid(state->id);
    builder->doSetName(yb::i18n::to_ustring(state->name));
    builder->doSetDescription(yb::i18n::to_ustring(getStateProperty(state, "description")));
    constexpr AttributeGroup group = attributeGroupOf<B>();
    if constexpr (group == AttributeGroup::state) {
        builder->doSetHistory(false);
        builder->doSetHasExplicitEntryActions(false);
        builder->doSetHasExplicitActivityActions(false);
        builder->doSetHasExplicitExitActions(false);
        // The qualified name calls State's own setter, whatever a derived builder declares under
        // that name. The box branch does the same with Box's setter.
        builder->TK::ir::State::Impl::BuilderImpl::doSetExecutionOrder(executionOrder);
        builder->doSetActionLanguage(getActionLanguage(state));
    } else if constexpr (group == AttributeGroup::function) {
        // A function takes an action language and ignores executionOrder; a box does the reverse.
        builder->doSetActionLanguage(getActionLanguage(state));
    } else {
        builder->TK::ir::Box::Impl::BuilderImpl::doSetExecutionOrder(executionOrder);
    }
    builder->doSetHasDbObject(true);
    populateContainer(context, *builder, state);
    return builder;
}

// The child arrives with its concrete builder type because a parent with typed adders needs that
// type as a template argument.
template <class Parent, class Child>
void addChild(Parent& parent, std::unique_ptr<Child> child)
{
    if constexpr (hasTypedAdders<Parent>)
        parent.template addContainers<Child>(std::move(child));
    else
        parent.doAddContainers(std::move(child));
}

// Calls `add` with the builder of the kind the state's type gives.
template <class Add>
void withContainerOfKind(ChartBuildContext& context, const ir::StateAdapter<void>& state,
                         std::uint32_t executionOrder, Add&& add)
{
    // There is no default because containerKindOf yields only these ten kinds. A new kind needs a
    // case here, or `add` is never called: buildContainer would return null and addChildContainers
    // would leave the child out. `add` must accept a unique_ptr to each of the builder types.
    switch (containerKindOf(state->type)) {
    case ContainerKind::AtomicSubchart:
        return add(buildContainerOf<TK::ir::AtomicSubchart::Builder>(context, state, executionOrder));
    case ContainerKind::AtomicBox:
        return add(buildContainerOf<TK::ir::AtomicBox::Builder>(context, state, executionOrder));
    case ContainerKind::Box:
        return add(buildContainerOf<TK::ir::Box::Builder>(context, state, executionOrder));
    case ContainerKind::ExclusiveState:
        return add(buildContainerOf<TK::ir::ExclusiveState::Builder>(context, state, executionOrder));
    case ContainerKind::ParallelState:
        return add(buildContainerOf<TK::ir::ParallelState::Builder>(context, state, executionOrder));
    case ContainerKind::GraphicalFunction:
        return add(buildContainerOf<TK::ir::GraphicalFunction::Builder>(context, state, executionOrder));
    case ContainerKind::CorvixFunction:
        return add(buildContainerOf<TK::ir::CorvixFunction::Builder>(context, state, executionOrder));
    case ContainerKind::BrindorFunction:
        return add(buildContainerOf<TK::ir::BrindorFunction::Builder>(context, state, executionOrder));
    case ContainerKind::BrindorState:
        return add(buildContainerOf<TK::ir::BrindorState::Builder>(context, state, executionOrder));
    case ContainerKind::TruthTableFunction:
        return add(buildContainerOf<TK::ir::TruthTableFunction::Builder>(context, state, executionOrder));
    }
}

} // namespace

std::unique_ptr<qm::zero::ModelElement::Builder> buildContainer(ChartBuildContext& context,
                                                                const ir::StateAdapter<void>& state)
{
    std::unique_ptr<qm::zero::ModelElement::Builder> result;
    withContainerOfKind(context, state, computeExecutionOrder(state),
                        [&](auto built) { result = std::move(built); });
    return result;
}

template <class B>
void addChildContainers(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    // One counter serves the whole walk, so each child must go through next() exactly once and in
    // document order, or the later positions shift.
    ChildPositions positions(state);
    ir::forEachSubState(state, [&](const ir::StateAdapter<void>& child) {
        withContainerOfKind(context, child, positions.next(child),
                            [&](auto built) { addChild(builder, std::move(built)); });
    });
}

template <class B>
void populateContainer(ChartBuildContext& context, B& builder, const ir::StateAdapter<void>& state)
{
    addDefaultPorts(context, builder);
    addSymbolBuilders(context, builder, state);
    // The nested states are built with their whole subtrees before this state's named ports,
    // junctions and transitions are added.
    addChildContainers(context, builder, state);
    addPorts(context, builder, state);
    addJunctions(context, builder, state);
    addTransitions(context, builder, state);
}

// The two templates are defined in this source, so each builder type must be instantiated here for
// other sources to link. A type added to the list is picked up by this macro, but the table in
// containerKindOf and the switch in withContainerOfKind have to be extended by hand.
#define VKTK_IL_INSTANTIATE_CONTAINER_OPERATIONS(Builder)                                               \
    template void populateContainer<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&); \
    template void addChildContainers<Builder>(ChartBuildContext&, Builder&, const ir::StateAdapter<void>&);
VKTK_IL_FOR_EACH_CONTAINER_BUILDER(VKTK_IL_INSTANTIATE_CONTAINER_OPERATIONS)

} // namespace TK::il
