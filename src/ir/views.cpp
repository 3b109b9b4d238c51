/*
 * Presents the children of a syntax tree state as lazy ranges of views and resolves the paths
 * written at transition ends to states or junctions. The ranges iterate over the tree's own lists,
 * so the tree must stay in place and unchanged while they are used. Resolution starts at the state
 * that owns the transition and moves outward through its parents, following the path name by name
 * at each level. An optional NameIndex speeds up name lookups in larger states; it keeps the
 * result of the plain walk, in which the first match in document order wins.
 */
#include "ir/views.hpp"

#include "ast/child_filters.hpp"
#include "vktk_il/errors.hpp"

#include <boost/iterator/filter_iterator.hpp>
#include <boost/iterator/transform_iterator.hpp>
#include <boost/range/iterator_range_core.hpp>
#include <boost/variant/get.hpp>

namespace TK::il::ast {

// Skipping at once makes a fresh iterator stand on a state or at the end, so a list without states
// gives an empty range.
VariantVectorIteratorAdaptor::VariantVectorIteratorAdaptor(Base position, Base end) : position_(position), end_(end)
{
    skipToState();
}

void VariantVectorIteratorAdaptor::increment()
{
    ++position_;
    skipToState();
}

void VariantVectorIteratorAdaptor::skipToState()
{
    // The end test comes first because the end position must not be dereferenced.
    while (position_ != end_ && !isState(*position_))
        ++position_;
}

ir::StateAdapter<void> VariantVectorIteratorAdaptor::dereference() const
{
    // This form of boost::get throws for another alternative; skipToState has made sure that a
    // state stands here. The end iterator must not be dereferenced.
    return ir::StateAdapter<void>(boost::get<StateHandle>(*position_));
}

// The place is a child and an index into that child's symbols. For the children state, scope {a,
// b}, scope {}, scope {c} the stops are (1,0), (1,1) and (3,0), after which the child position is
// the end.
SymbolIterator::SymbolIterator(Base position, Base end) : position_(position), end_(end)
{
    settle();
}

void SymbolIterator::increment()
{
    ++index_;
    settle();
}

// Moves to the next existing symbol: past children that are no scope and past
// the end of the current scope's symbols.
void SymbolIterator::settle()
{
    while (position_ != end_) {
        if (isSymbolScope(*position_)) {
            const auto& symbols = boost::get<SymbolScopeHandle>(*position_).get().symbols;
            if (index_ < symbols.size())
                return;
        }
        ++position_;
        // The index belongs to the scope just left. Kept at 2 after {a, b}, it would skip the
        // first two symbols of the next scope.
        index_ = 0;
    }
}

const SymbolHandle& SymbolIterator::dereference() const
{
    // The reference points into the tree itself, not into the iterator, so it outlives the
    // iterator but not the scope's symbol list.
    return boost::get<SymbolScopeHandle>(*position_).get().symbols[index_];
}

} // namespace TK::il::ast

namespace TK::ir {

namespace {

using il::ast::Child;
using il::ast::SymbolHandle;

template <typename View>
View toView(const typename View::Handle& handle)
{
    return View(handle);
}

// The elements of the first child of the given kind, as views.
template <typename View, typename List>
ViewRange<View> firstBlock(const StateAdapter<void>& state, const il::ast::ChildFilter& isKind)
{
    using Handle = typename View::Handle;
    // A state without such a block yields an empty range over this list. It is static because the
    // returned iterators still refer to it after the call.
    static const List none;
    const List* block = &none;
    for (const Child& child : state->children) {
        if (isKind(child)) {
            // The search stops at the first block of the kind, so elements of a later block of the
            // same kind do not appear in the range.
            block = &boost::get<List>(child);
            break;
        }
    }
    // A plain function pointer gives both ends of the range one iterator type that the declared
    // return type can name; a lambda would bring an unnamed type of its own.
    View (*convert)(const Handle&) = &toView<View>;
    return boost::make_iterator_range(boost::make_transform_iterator(block->begin(), convert),
                                      boost::make_transform_iterator(block->end(), convert));
}

bool isDataOrMessage(const SymbolHandle& symbol)
{
    return il::ast::isData(symbol) || il::ast::isMessage(symbol);
}

bool isEventSymbol(const SymbolHandle& symbol)
{
    return il::ast::isEvent(symbol);
}

template <typename View>
ViewRange<View> symbolsWhere(const StateAdapter<void>& state, bool (*keep)(const SymbolHandle&))
{
    const auto& children = state->children;
    const il::ast::SymbolIterator first(children.begin(), children.end());
    const il::ast::SymbolIterator last(children.end(), children.end());
    View (*convert)(const SymbolHandle&) = &toView<View>;
    // Building the filter iterator already advances it to the first symbol kept. It is given
    // `last` as well so that it can stop there when nothing further matches.
    auto filteredFirst = boost::make_filter_iterator(keep, first, last);
    auto filteredLast = boost::make_filter_iterator(keep, last, last);
    return boost::make_iterator_range(boost::make_transform_iterator(filteredFirst, convert),
                                      boost::make_transform_iterator(filteredLast, convert));
}

} // namespace

// Messages are included, so a caller that needs plain data has to check the symbol's kind, as
// addSymbolBuilders does.
DataRange StateAdapter<void>::getData() const
{
    return symbolsWhere<DataAdapter<void>>(*this, &isDataOrMessage);
}

// Yields direct children; deeper states are reached by calling this again on each result.
StateRange getSubStates(const StateAdapter<void>& state)
{
    const auto& children = state->children;
    return boost::make_iterator_range(il::ast::VariantVectorIteratorAdaptor(children.begin(), children.end()),
                                      il::ast::VariantVectorIteratorAdaptor(children.end(), children.end()));
}

PortRange getPortNodes(const StateAdapter<void>& state)
{
    return firstBlock<PortAdapter<void>, il::ast::PortList>(state, il::ast::isPortBlock);
}

JunctionRange getJunctionNodes(const StateAdapter<void>& state)
{
    return firstBlock<JunctionAdapter<void>, il::ast::JunctionList>(state, il::ast::isJunctionBlock);
}

TransitionRange getTransitionNodes(const StateAdapter<void>& state)
{
    return firstBlock<TransitionAdapter<void>, il::ast::TransitionList>(state, il::ast::isTransitionBlock);
}

EventRange getEvents(const StateAdapter<void>& state)
{
    return symbolsWhere<EventAdapter<void>>(state, &isEventSymbol);
}

namespace {

// The first child state named `name`, or a null view.
StateAdapter<void> childState(const StateAdapter<void>& state, const std::string& name)
{
    for (const Child& child : state->children) {
        // Given a pointer, boost::get answers null for a child of another kind instead of
        // throwing.
        const auto* handle = boost::get<il::ast::StateHandle>(&child);
        if (handle != nullptr && handle->get().name == name)
            return StateAdapter<void>(*handle);
    }
    return {};
}

// The first junction named `name` in any junction block, or a null view.
JunctionAdapter<void> junctionNamed(const StateAdapter<void>& state, const std::string& name)
{
    // Goes through every junction block of the state, whereas getJunctionNodes shows the first
    // block alone.
    for (const Child& child : state->children) {
        const auto* block = boost::get<il::ast::JunctionList>(&child);
        if (block == nullptr)
            continue;
        for (const auto& junction : *block)
            if (junction.get().name == name)
                return JunctionAdapter<void>(junction);
    }
    return {};
}

// Up to this many children or junctions a walk finds a name sooner than an
// index could be built.
constexpr std::size_t walkedNames = 16;

bool fewChildren(const StateAdapter<void>& state)
{
    // Counts children of every kind, not just states, since the walk has to pass them too. Sixteen
    // children are still walked; seventeen use the index.
    return state->children.size() <= walkedNames;
}

bool fewJunctions(const StateAdapter<void>& state)
{
    // Junctions sit inside blocks, so few children can still hold many of them: two blocks of ten
    // make 20, which is over the limit and leads to the index.
    if (!fewChildren(state))
        return false;
    std::size_t junctions = 0;
    for (const Child& child : state->children)
        if (const auto* block = boost::get<il::ast::JunctionList>(&child))
            junctions += block->size();
    return junctions <= walkedNames;
}

} // namespace

// States and junctions have separate maps because one name may belong to a state and a junction
// alike.
struct NameIndex::Names {
    std::unordered_map<std::string, StateAdapter<void>> states;
    std::unordered_map<std::string, JunctionAdapter<void>> junctions;
};

const NameIndex::Names& NameIndex::namesOf(const StateAdapter<void>& state)
{
    // The key is the node's address, and an entry is not refreshed once built, so children added
    // or renamed later would be missed. The reference lets the finished index be stored in its
    // slot without a second lookup.
    auto& names = byState_[&state.node()];
    if (!names) {
        auto built = std::make_shared<Names>();
        for (const Child& child : state->children) {
            if (il::ast::isState(child)) {
                const auto& handle = boost::get<il::ast::StateHandle>(child);
                // emplace leaves an existing entry alone, so the first of several states with one
                // name wins, just as in the walk. The junction map below is filled the same way.
                built->states.emplace(handle.get().name, StateAdapter<void>(handle));
            } else if (il::ast::isJunctionBlock(child)) {
                for (const auto& junction : boost::get<il::ast::JunctionList>(child))
                    built->junctions.emplace(junction.get().name, JunctionAdapter<void>(junction));
            }
        }
        // Stored when complete: if building throws, the slot stays empty and the next call starts
        // afresh.
        names = std::move(built);
    }
    return *names;
}

StateAdapter<void> NameIndex::childState(const StateAdapter<void>& state, const std::string& name)
{
    // The qualified call reaches the free function. Unqualified, the name would find this member,
    // which takes the same arguments, and recurse without end.
    if (fewChildren(state))
        return TK::ir::childState(state, name);
    const auto& states = namesOf(state).states;
    const auto found = states.find(name);
    return found != states.end() ? found->second : StateAdapter<void>();
}

JunctionAdapter<void> NameIndex::junction(const StateAdapter<void>& state, const std::string& name)
{
    // Tested apart from fewChildren, so one state may have its child states walked while its
    // junctions come from the index.
    if (fewJunctions(state))
        return junctionNamed(state, name);
    const auto& junctions = namesOf(state).junctions;
    const auto found = junctions.find(name);
    return found != junctions.end() ? found->second : JunctionAdapter<void>();
}

namespace {

StateAdapter<void> childStateOf(const StateAdapter<void>& state, const std::string& name, NameIndex* names)
{
    // A null index is allowed and means a walk for every name.
    return names != nullptr ? names->childState(state, name) : childState(state, name);
}

JunctionAdapter<void> junctionOf(const StateAdapter<void>& state, const std::string& name, NameIndex* names)
{
    return names != nullptr ? names->junction(state, name) : junctionNamed(state, name);
}

} // namespace

// Both resolvers walk down iteratively: a path may hold as many names as the
// text has room for.
StateAdapter<void> resolveStatePath(const StateAdapter<void>& state, const Path& path, std::uint64_t index,
                                    NameIndex* names)
{
    // Without names left from `index` on, the loop does not run and the starting state itself is
    // the result, so an empty path names the state it starts from. A name that is not found turns
    // `current` null and ends the walk.
    StateAdapter<void> current = state;
    for (; current && index < path.size(); ++index)
        current = childStateOf(current, path[index], names);
    return current;
}

JunctionAdapter<void> resolveJunctionPath(const StateAdapter<void>& state, const Path& path, std::uint64_t index,
                                          NameIndex* names)
{
    // Unlike a state path, a junction path needs at least one name, as the last one names the
    // junction.
    if (index >= path.size())
        return {};
    StateAdapter<void> current = state;
    // Stops one name short of the end: for "a.b.j" it descends through the states a and b, leaving
    // `index` at 2 for the junction j.
    for (; current && index + 1 < path.size(); ++index)
        current = childStateOf(current, path[index], names);
    // `current` is tested first because after a failed step `index` no longer stands at the last
    // name.
    return current ? junctionOf(current, path[index], names) : JunctionAdapter<void>();
}

namespace {

std::string describeEnd(TransitionEnd end, const Path& path, const il::ast::StateHandle* owner, const char* kind)
{
    // Path a, b in state S gives: source "a.b" of a transition in state "S" names no reachable
    // state.
    std::string message = end == TransitionEnd::source ? "source " : "destination ";
    if (path.empty()) {
        message += "with an empty path";
    } else {
        message += '"';
        for (std::size_t i = 0; i < path.size(); ++i)
            message += (i == 0 ? "" : ".") + path[i];
        message += '"';
    }
    if (owner == nullptr)
        message += " of a transition in no state";
    else
        message += " of a transition in state \"" + owner->get().name + '"';
    return message + " names no reachable " + kind;
}

template <typename View, typename Resolver>
View resolveOutward(const TransitionAdapter<void>& transition, const Path& path, TransitionEnd end,
                    const Resolver& resolver, const char* kind)
{
    const il::ast::StateHandle* owner = transition->owner;
    // The nearest scope wins, and the whole path has to resolve from one scope. If "x.y" is sought
    // and the owner has an x without a y, the search goes on with the parent and starts again at
    // x. A transition without an owner skips the loop and throws.
    for (const il::ast::StateHandle* scope = owner; scope != nullptr; scope = scope->get().parent)
        if (View found = resolver(StateAdapter<void>(*scope), path, 0))
            return found;
    throw il::UnresolvedTransitionEnd(describeEnd(end, path, owner, kind));
}

} // namespace

StateAdapter<void> resolveInScope(const TransitionAdapter<void>& transition, const Path& path, TransitionEnd end,
                                  const StateResolver& resolver)
{
    return resolveOutward<StateAdapter<void>>(transition, path, end, resolver, "state");
}

JunctionAdapter<void> resolveInScope(const TransitionAdapter<void>& transition, const Path& path,
                                     TransitionEnd end, const JunctionResolver& resolver)
{
    return resolveOutward<JunctionAdapter<void>>(transition, path, end, resolver, "junction");
}

namespace {

StateResolver stateResolver(NameIndex* names)
{
    // The lambda holds the bare pointer, so the index must outlive the resolver. The functions
    // below use theirs within a single call.
    return [names](const StateAdapter<void>& state, const Path& path, std::uint64_t index) {
        return resolveStatePath(state, path, index, names);
    };
}

JunctionResolver junctionResolver(NameIndex* names)
{
    return [names](const StateAdapter<void>& state, const Path& path, std::uint64_t index) {
        return resolveJunctionPath(state, path, index, names);
    };
}

} // namespace

StateAdapter<void> resolveSourceState(const TransitionAdapter<void>& transition, NameIndex* names)
{
    // An empty source path resolves to the transition's owner, since resolveStatePath returns its
    // start for it.
    return resolveInScope(transition, transition->source.get().path, TransitionEnd::source, stateResolver(names));
}

StateAdapter<void> resolveDestinationState(const TransitionAdapter<void>& transition, NameIndex* names)
{
    return resolveInScope(transition, transition->destination.get().path, TransitionEnd::destination,
                          stateResolver(names));
}

JunctionAdapter<void> resolveSourceJunction(const TransitionAdapter<void>& transition, NameIndex* names)
{
    // Here an empty path resolves in no scope and ends in UnresolvedTransitionEnd.
    return resolveInScope(transition, transition->source.get().path, TransitionEnd::source,
                          junctionResolver(names));
}

JunctionAdapter<void> resolveDestinationJunction(const TransitionAdapter<void>& transition, NameIndex* names)
{
    return resolveInScope(transition, transition->destination.get().path, TransitionEnd::destination,
                          junctionResolver(names));
}

bool isDefaultPort(const il::ast::PortHandle& port)
{
    // The match is exact and case-sensitive: an empty label or "Default" makes a labelled port,
    // which is looked up by that label.
    return port.get().label == "default";
}

} // namespace TK::ir
