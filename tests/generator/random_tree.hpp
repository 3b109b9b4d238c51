/*
 * Two tools for testing the generators on trees instead of texts. RandomTree builds a chart or
 * machine from a seed, passing the depth down through state(), child() and chain() so that no
 * state lies beyond maxStateNesting. TreeIds walks a finished tree and turns it into a string of
 * ids and marks, which lets a test compare the tree before and after a run. It checks a handle for
 * emptiness before calling get(), because get() can create the missing node and so change what is
 * being recorded.
 */
#pragma once

// Seeded random syntax trees built in memory, with what no text can say:
// empty handles everywhere a rule reads one, values without a word, empty
// blocks and scopes, port blocks, bytes that need quoting, a subtree shared
// by two parents and chains of states nested to the limit.

#include "ast/nodes.hpp"
#include "vktk_il/errors.hpp"

#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/get.hpp>
#include <boost/variant/static_visitor.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace generator_test {

class RandomTree {
public:
    explicit RandomTree(std::uint32_t seed) : random_(seed) {}

    TK::il::ast::ChartHandle chart()
    {
        TK::il::ast::ChartHandle chart;
        if (chance(3))
            return chart;
        // The root counts as depth 1, and the limits in child(), state() and chain() are reckoned
        // from there.
        if (!chance(5))
            chart.get().root = state(1);
        return chart;
    }

    TK::il::ast::MachineHandle machine()
    {
        TK::il::ast::MachineHandle machine;
        if (chance(5))
            return machine;
        for (int n = below(4); n > 0; --n)
            machine.get().charts.push_back(chart());
        return machine;
    }

private:
    using StateNode = TK::il::ast::StateNode;
    using PortNode = TK::il::ast::PortNode;

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // Mostly a value with a word, now and then one without.
    template <typename Enum>
    Enum pick(int words, std::initializer_list<int> wordless)
    {
        // With words = 10 and wordless {10, 12, -1}, about 92 calls in 100 give 0 to 9 and the
        // others one of the three listed values. The list must not be empty.
        if (chance(8))
            return static_cast<Enum>(*(wordless.begin() + below(static_cast<int>(wordless.size()))));
        return static_cast<Enum>(below(words));
    }

    std::string text()
    {
        static const char* const pieces[] = {"a", "Z9", "_", "x.y", "-", "1", " ", "\"", "\\", "default",
                                             ";", "{}", "\t", "\n", "\xc3\xa9", "\xff", "//", "/*"};
        std::string text;
        // Joins zero to three pieces, so the result may be empty, and neighbours may form
        // something new, such as a backslash directly before a double quote.
        for (int n = below(4); n > 0; --n)
            text += pieces[below(static_cast<int>(std::size(pieces)))];
        return text;
    }

    // Up to `most` handles, a few of them left empty, the others filled.
    template <typename Handle, typename Fill>
    std::vector<Handle> handles(int most, Fill fill)
    {
        std::vector<Handle> list;
        for (int n = below(most + 1); n > 0; --n) {
            Handle handle;
            // A handle that is passed over here has no node, because it is get() that creates one.
            if (!chance(10))
                fill(handle.get());
            list.push_back(handle);
        }
        return list;
    }

    TK::il::ast::PropertyList properties(int most)
    {
        return handles<TK::il::ast::PropertyHandle>(most, [this](TK::il::ast::PropertyNode& property) {
            property.name = text();
            property.value = text();
        });
    }

    TK::il::ast::PortHandle port(bool source)
    {
        TK::il::ast::PortHandle port;
        if (chance(10))
            return port;
        auto& node = port.get();
        for (int n = below(3); n > 0; --n)
            node.path.push_back(text());
        // Either side's kinds, so that some have no word where they stand.
        node.kind = chance(80) ? static_cast<PortNode::Kind>(below(4) + (source ? 0 : 4))
                               : pick<PortNode::Kind>(8, {8, -2});
        static const char* const labels[] = {"default", "", "x", "\"q\""};
        // The bound 4 is the length of the array above and has to change with it.
        node.label = labels[below(4)];
        return port;
    }

    TK::il::ast::Child child(int depth)
    {
        // The depth is that of the state that will hold the child. Below depth 4 two numbers in
        // seven lead to a nested state; from 4 on just the five other kinds remain, which is what
        // ends the recursion.
        switch (below(depth < 4 ? 7 : 5)) {
        case 0: {
            TK::il::ast::SymbolScopeHandle scope;
            if (chance(10))
                return scope;
            scope.get().scope = pick<TK::il::ast::SymbolScopeNode::Scope>(4, {4, 9});
            scope.get().symbols = handles<TK::il::ast::SymbolHandle>(3, [this](TK::il::ast::SymbolNode& symbol) {
                symbol.kind = pick<TK::il::ast::SymbolNode::Kind>(3, {3, 7});
                symbol.name = text();
                symbol.properties = properties(2);
            });
            return scope;
        }
        case 1:
            return handles<TK::il::ast::JunctionHandle>(2, [this](TK::il::ast::JunctionNode& junction) {
                junction.name = text();
                junction.properties = properties(2);
            });
        case 2:
            return handles<TK::il::ast::TransitionHandle>(2, [this](TK::il::ast::TransitionNode& transition) {
                transition.source = port(true);
                transition.destination = port(false);
                transition.label = chance(50) ? std::string() : text();
                transition.properties = properties(2);
            });
        case 3:
            return properties(3);
        case 4: {
            // Never read by the generator, so its empty handles stay empty.
            TK::il::ast::PortList block;
            for (int n = below(3); n > 0; --n)
                block.push_back(chance(50) ? TK::il::ast::PortHandle() : port(true));
            return block;
        }
        default:
            return state(depth + 1);
        }
    }

    TK::il::ast::StateHandle state(int depth)
    {
        TK::il::ast::StateHandle state;
        if (chance(8))
            return state;
        auto& node = state.get();
        node.type = pick<StateNode::Type>(10, {10, 12, -1});
        node.name = text();
        // A state at this depth stays without children, so deeper nesting comes from chain()
        // alone.
        if (depth >= 4)
            return state;
        if (chance(70)) {
            for (int n = below(depth == 1 ? 8 : 5); n > 0; --n)
                node.children.push_back(child(depth));
            // Copies the first child, and the copy shares its nodes: whatever a run fills through
            // one place is already there when it reaches the other.
            if (!node.children.empty() && chance(5))
                node.children.push_back(node.children.front());
        }
        if (chance(depth == 1 ? 30 : 3))
            node.children.push_back(chain(depth));
        return state;
    }

    // States nested from below `depth` down to about the limit, a few levels
    // with other children beside the next state, and half the chains with
    // one state whose type has no word.
    TK::il::ast::StateHandle chain(int depth)
    {
        const int limit = static_cast<int>(TK::il::maxStateNesting);
        // The first state of the chain lies at depth + 1, so the last lies at depth + levels: the
        // limit itself or one or two less. levels must stay above zero, since below() divides by
        // it and the loop ends when level reaches it.
        const int levels = limit - depth - below(3);
        // Levels start at 1, so 0 means that no state in the chain loses its word.
        const int wordless = chance(50) ? 1 + below(levels) : 0;
        TK::il::ast::StateHandle top;
        TK::il::ast::StateHandle* at = &top;
        for (int level = 1;; ++level) {
            auto& node = at->get();
            node.type = level == wordless ? static_cast<StateNode::Type>(10) : StateNode::exclusive;
            node.name = "S";
            // A child may itself be a state one level further down, so none is added to a state
            // that already lies at the limit.
            const bool room = depth + level < limit;
            if (room && chance(10))
                node.children.push_back(child(depth + level));
            if (level == levels)
                break;
            // Remembers the position, not the address: adding a child after this one can move the
            // vector's elements. The pointer for the next round is taken once the list is
            // complete.
            const std::size_t next = node.children.size();
            node.children.push_back(TK::il::ast::StateHandle());
            if (room && chance(5))
                node.children.push_back(child(depth + level));
            at = &boost::get<TK::il::ast::StateHandle>(node.children[next]);
        }
        return top;
    }

    std::mt19937 random_;
};

// The ids of a tree's id-bearing nodes and "-" for each empty handle, in
// document order, port blocks included; reads without creating anything.
class TreeIds : public boost::static_visitor<void> {
public:
    // Works on a visitor of its own, so nothing from an earlier tree is left in the text.
    static std::string of(const TK::il::ast::ChartHandle& chart)
    {
        TreeIds ids;
        ids.chart(chart);
        return ids.text_;
    }

    static std::string of(const TK::il::ast::MachineHandle& machine)
    {
        TreeIds ids;
        if (ids.present(machine))
            for (const auto& chart : machine.get().charts)
                ids.chart(chart);
        return ids.text_;
    }

    void operator()(const TK::il::ast::SymbolScopeHandle& scope)
    {
        if (present(scope))
            for (const auto& symbol : scope.get().symbols)
                if (present(symbol))
                    list(symbol.get().properties);
    }
    // Called by apply_visitor for a nested state and leads back to state(), which visits that
    // state's children in turn.
    void operator()(const TK::il::ast::StateHandle& child) { state(child); }
    void operator()(const TK::il::ast::JunctionList& block)
    {
        for (const auto& junction : block)
            if (present(junction))
                list(junction.get().properties);
    }
    void operator()(const TK::il::ast::TransitionList& block)
    {
        for (const auto& transition : block) {
            if (!present(transition))
                continue;
            // The results are not needed, since nothing below a port is recorded; the calls add
            // the marks of both ends.
            present(transition.get().source);
            present(transition.get().destination);
            list(transition.get().properties);
        }
    }
    void operator()(const TK::il::ast::PropertyList& block) { list(block); }
    void operator()(const TK::il::ast::PortList& block)
    {
        for (const auto& port : block)
            present(port);
    }

private:
    // Picks out node types with an id member at compile time: naming Node::id in the
    // specialization fails quietly for the others, which leaves this false case.
    template <typename Node, typename = void>
    struct HasId : std::false_type {};
    template <typename Node>
    struct HasId<Node, std::void_t<decltype(Node::id)>> : std::true_type {};

    // "-" for an empty handle, else the node's id or "+".
    template <typename Handle>
    bool present(const Handle& handle)
    {
        using Node = typename Handle::element_type;
        // A chart with id 12 and root 13 that holds an empty state and a property list with one
        // filled property without an id gives "12 13 - + ". The blank after each mark keeps
        // neighbouring ids apart.
        if (handle.empty())
            text_ += "- ";
        else if constexpr (HasId<Node>::value)
            text_ += std::to_string(handle.get().id) + " ";
        else
            text_ += "+ ";
        // Tells the caller whether it may call get() and go further down.
        return !handle.empty();
    }

    void list(const TK::il::ast::PropertyList& properties)
    {
        for (const auto& property : properties)
            present(property);
    }

    void chart(const TK::il::ast::ChartHandle& chart)
    {
        if (present(chart))
            state(chart.get().root);
    }

    void state(const TK::il::ast::StateHandle& state)
    {
        if (!present(state))
            return;
        // Goes one call deeper for each nested state, so the tree must not contain a cycle; a node
        // shared by two places is recorded at both.
        for (const auto& child : state.get().children)
            boost::apply_visitor(*this, child);
    }

    std::string text_;
};

} // namespace generator_test
