#pragma once

// Views of the linked syntax tree handed to the IR builders: one view type per
// kind of node, lazy ranges over a state's children, and the resolvers of the
// dotted names of transition ends. A view refers to the node's own handle
// inside the tree (it copies nothing) and reaching the node through it creates
// the node of an empty handle, as any access through the handle does.

#include "ast/child_filters.hpp"
#include "ast/nodes.hpp"

#include <boost/iterator/iterator_facade.hpp>
#include <boost/range/any_range.hpp>
#include <boost/variant/get.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TK::ir {

// A non-owning reference to one node handle of the tree; null when default
// constructed. Comparing two views compares the handles they refer to.
template <typename Node>
class NodeView {
public:
    using Handle = il::ast::Handle<Node>;

    NodeView() = default;
    explicit NodeView(const Handle& handle) : handle_(&handle) {}

    explicit operator bool() const { return handle_ != nullptr; }
    const Handle& handle() const { return *handle_; }
    Node& node() const { return handle_->get(); }
    Node* operator->() const { return &handle_->get(); }

    friend bool operator==(const NodeView& a, const NodeView& b) { return a.handle_ == b.handle_; }
    friend bool operator!=(const NodeView& a, const NodeView& b) { return a.handle_ != b.handle_; }

private:
    const Handle* handle_ = nullptr;
};

template <typename T>
class StateAdapter;
template <typename T>
class JunctionAdapter;
template <typename T>
class PortAdapter;
template <typename T>
class TransitionAdapter;
template <typename T>
class DataAdapter;
template <typename T>
class EventAdapter;

template <typename View>
using ViewRange = boost::any_range<View, boost::forward_traversal_tag, View, std::ptrdiff_t,
                                   boost::any_iterator_buffer<64>>;

template <>
class JunctionAdapter<void> : public NodeView<il::ast::JunctionNode> {
    using NodeView::NodeView;
};
template <>
class PortAdapter<void> : public NodeView<il::ast::PortNode> {
    using NodeView::NodeView;
};
template <>
class TransitionAdapter<void> : public NodeView<il::ast::TransitionNode> {
    using NodeView::NodeView;
};
template <>
class DataAdapter<void> : public NodeView<il::ast::SymbolNode> {
    using NodeView::NodeView;
};
template <>
class EventAdapter<void> : public NodeView<il::ast::SymbolNode> {
    using NodeView::NodeView;
};

using StateRange = ViewRange<StateAdapter<void>>;
using PortRange = ViewRange<PortAdapter<void>>;
using JunctionRange = ViewRange<JunctionAdapter<void>>;
using TransitionRange = ViewRange<TransitionAdapter<void>>;
using DataRange = ViewRange<DataAdapter<void>>;
using EventRange = ViewRange<EventAdapter<void>>;

template <>
class StateAdapter<void> : public NodeView<il::ast::StateNode> {
public:
    using NodeView::NodeView;

    // Data and message symbols of every symbol scope of the state, scope after
    // scope, in document order.
    DataRange getData() const;
};

// Every child that is a state, in document order.
StateRange getSubStates(const StateAdapter<void>& state);
// The elements of the state's first port, junction or transition block; empty
// when the state has none. Later blocks of the same kind are not seen.
PortRange getPortNodes(const StateAdapter<void>& state);
JunctionRange getJunctionNodes(const StateAdapter<void>& state);
TransitionRange getTransitionNodes(const StateAdapter<void>& state);
// Event symbols of every symbol scope, in document order.
EventRange getEvents(const StateAdapter<void>& state);

using Path = std::vector<std::string>;

// The first child state and the first junction of each name, per state, made
// the first time a state is asked: resolving many ends against one state then
// costs one walk of its children instead of one per name. Valid while the tree
// does not change.
class NameIndex {
public:
    StateAdapter<void> childState(const StateAdapter<void>& state, const std::string& name);
    JunctionAdapter<void> junction(const StateAdapter<void>& state, const std::string& name);

private:
    struct Names;
    const Names& namesOf(const StateAdapter<void>& state);

    std::unordered_map<const il::ast::StateNode*, std::shared_ptr<const Names>> byState_;
};

// The state that path[index...] names below `state`: at each name, the first
// child state of that name is descended into, with no backtracking. A null
// view when the path does not resolve from here. With an index, the children
// are looked up through it.
StateAdapter<void> resolveStatePath(const StateAdapter<void>& state, const Path& path, std::uint64_t index,
                                    NameIndex* names = nullptr);
// The same for a junction: the names before the last select child states; the
// last name is looked up in every junction block of the state reached.
JunctionAdapter<void> resolveJunctionPath(const StateAdapter<void>& state, const Path& path,
                                          std::uint64_t index, NameIndex* names = nullptr);

using StateResolver = std::function<StateAdapter<void>(const StateAdapter<void>&, const Path&, std::uint64_t)>;
using JunctionResolver =
    std::function<JunctionAdapter<void>(const StateAdapter<void>&, const Path&, std::uint64_t)>;

// Which end of a transition a path belongs to; an unresolvable end names it.
enum class TransitionEnd { source, destination };

// The first result that is not null of the resolver applied to the
// transition's owner, then to each enclosing state up to the root: the
// innermost state from which the path resolves wins. When none does, throws
// TK::il::UnresolvedTransitionEnd naming the end, the path and the owner.
StateAdapter<void> resolveInScope(const TransitionAdapter<void>& transition, const Path& path, TransitionEnd end,
                                  const StateResolver& resolver);
JunctionAdapter<void> resolveInScope(const TransitionAdapter<void>& transition, const Path& path,
                                     TransitionEnd end, const JunctionResolver& resolver);

// The state or junction that the path of the transition's source or
// destination names, found through resolveInScope; never null.
StateAdapter<void> resolveSourceState(const TransitionAdapter<void>& transition, NameIndex* names = nullptr);
StateAdapter<void> resolveDestinationState(const TransitionAdapter<void>& transition, NameIndex* names = nullptr);
JunctionAdapter<void> resolveSourceJunction(const TransitionAdapter<void>& transition, NameIndex* names = nullptr);
JunctionAdapter<void> resolveDestinationJunction(const TransitionAdapter<void>& transition,
                                                 NameIndex* names = nullptr);

// True when the port node's label is exactly "default".
bool isDefaultPort(const il::ast::PortHandle& port);

} // namespace TK::ir

namespace TK::il::ast {

// Walks a state's children and yields the state handles among them, as views.
class VariantVectorIteratorAdaptor
    : public boost::iterator_facade<VariantVectorIteratorAdaptor, ir::StateAdapter<void>,
                                    boost::forward_traversal_tag, ir::StateAdapter<void>> {
public:
    using Base = std::vector<Child>::const_iterator;

    VariantVectorIteratorAdaptor() = default;
    VariantVectorIteratorAdaptor(Base position, Base end);

private:
    friend class boost::iterator_core_access;
    void increment();
    void skipToState();
    bool equal(const VariantVectorIteratorAdaptor& other) const { return position_ == other.position_; }
    ir::StateAdapter<void> dereference() const;

    Base position_{};
    Base end_{};
};

// Walks the symbols of every symbol scope among a state's children, scope after
// scope; an empty scope handle is created (and contributes nothing) when reached.
class SymbolIterator
    : public boost::iterator_facade<SymbolIterator, const SymbolHandle, boost::forward_traversal_tag> {
public:
    using Base = std::vector<Child>::const_iterator;

    SymbolIterator() = default;
    SymbolIterator(Base position, Base end);

private:
    friend class boost::iterator_core_access;
    void increment();
    void settle();
    bool equal(const SymbolIterator& other) const
    {
        return position_ == other.position_ && index_ == other.index_;
    }
    const SymbolHandle& dereference() const;

    Base position_{};
    Base end_{};
    std::size_t index_ = 0;
};

} // namespace TK::il::ast

namespace TK::ir {

// The walks of getSubStates, getData, getEvents and the first-block ranges,
// for the builders, which walk every state once each: the same elements in the
// same order, creating the same empty nodes on the way, without a type-erased
// iterator to make, copy and step through virtual calls for every range.
template <typename F>
void forEachSubState(const StateAdapter<void>& state, F&& f)
{
    const auto& children = state->children;
    const il::ast::VariantVectorIteratorAdaptor last(children.end(), children.end());
    for (il::ast::VariantVectorIteratorAdaptor it(children.begin(), children.end()); it != last; ++it)
        f(*it);
}

namespace detail {

template <typename View, typename Keep, typename F>
void forEachSymbolWhere(const StateAdapter<void>& state, const Keep& keep, F&& f)
{
    const auto& children = state->children;
    const il::ast::SymbolIterator last(children.end(), children.end());
    for (il::ast::SymbolIterator it(children.begin(), children.end()); it != last; ++it)
        if (keep(*it))
            f(View(*it));
}

template <typename View, typename List, typename F>
void forEachInFirstBlock(const StateAdapter<void>& state, const il::ast::ChildFilter& isKind, F&& f)
{
    for (const il::ast::Child& child : state->children) {
        if (isKind(child)) {
            for (const auto& handle : boost::get<List>(child))
                f(View(handle));
            return;
        }
    }
}

} // namespace detail

template <typename F>
void forEachData(const StateAdapter<void>& state, F&& f)
{
    const auto isDataOrMessage = [](const il::ast::SymbolHandle& symbol) {
        return il::ast::isData(symbol) || il::ast::isMessage(symbol);
    };
    detail::forEachSymbolWhere<DataAdapter<void>>(state, isDataOrMessage, f);
}

template <typename F>
void forEachEvent(const StateAdapter<void>& state, F&& f)
{
    detail::forEachSymbolWhere<EventAdapter<void>>(state, il::ast::isEvent, f);
}

template <typename F>
void forEachPortNode(const StateAdapter<void>& state, F&& f)
{
    detail::forEachInFirstBlock<PortAdapter<void>, il::ast::PortList>(state, il::ast::isPortBlock, f);
}

template <typename F>
void forEachJunctionNode(const StateAdapter<void>& state, F&& f)
{
    detail::forEachInFirstBlock<JunctionAdapter<void>, il::ast::JunctionList>(state, il::ast::isJunctionBlock, f);
}

template <typename F>
void forEachTransitionNode(const StateAdapter<void>& state, F&& f)
{
    detail::forEachInFirstBlock<TransitionAdapter<void>, il::ast::TransitionList>(state, il::ast::isTransitionBlock,
                                                                                 f);
}

} // namespace TK::ir
