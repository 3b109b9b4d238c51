/*
 * Walks two trees side by side and describes the first place where they differ, as a path with
 * both values. The walk goes from the root through the children and picks the comparison by the
 * kind of each child. All steps share one result string: the first difference fills it, and from
 * then on further comparisons change nothing and the loops end. Sizes and kinds are compared
 * before anything is indexed or taken out of a variant, and the later steps rely on that order.
 * sameTree wraps the result for GoogleTest.
 */
#pragma once

// Compares two syntax trees by what a text can say: node ids and back links
// are left out. Reports where the trees first differ.

#include "ast/nodes.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace generator_test {

// One object serves one pair of charts. Order counts throughout: the same children in another
// sequence are a difference.
class TreeDifference {
public:
    // Empty when the trees are the same; else the place and the two values.
    static std::string between(const TK::il::ast::ChartHandle& a, const TK::il::ast::ChartHandle& b)
    {
        TreeDifference diff;
        diff.state("root", a.get().root.get(), b.get().root.get());
        return diff.found_;
    }

    static std::string between(const TK::il::ast::MachineHandle& a, const TK::il::ast::MachineHandle& b)
    {
        const auto& left = a.get().charts;
        const auto& right = b.get().charts;
        // Must come before the loop, which uses one index for both lists.
        if (left.size() != right.size())
            return "number of charts: " + std::to_string(left.size()) + " vs " + std::to_string(right.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Each pair of charts gets a fresh comparison whose path starts at "root", so the
            // chart's index is put in front, as in "chart 1 root.name: ...".
            const std::string found = between(left[i], right[i]);
            if (!found.empty())
                return "chart " + std::to_string(i) + " " + found;
        }
        return {};
    }

private:
    using StateNode = TK::il::ast::StateNode;
    using PortNode = TK::il::ast::PortNode;
    using PropertyList = TK::il::ast::PropertyList;

    // True means that a difference is known, now or from an earlier call, and not that these two
    // values differ. Callers use it as a signal to stop.
    bool differ(const std::string& where, const std::string& a, const std::string& b)
    {
        // Keeps the first finding: a later difference never overwrites it.
        if (!found_.empty() || a == b)
            return !found_.empty();
        found_ = where + ": \"" + a + "\" vs \"" + b + "\"";
        return true;
    }

    // Takes sizes, variant kinds and enum values, which convert to a number but not to a string.
    // They are quoted like text, as in root.type: "3" vs "2".
    bool differ(const std::string& where, long long a, long long b)
    {
        return differ(where, std::to_string(a), std::to_string(b));
    }

    static std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

    // Compares two lists of handles and passes the nodes behind them to compare, along with the
    // place of each pair.
    template <typename List, typename Compare>
    void each(const std::string& where, const List& a, const List& b, Compare compare)
    {
        // Lists of unequal length are reported by size alone, even if their first elements differ
        // too, and b[i] below stays in range.
        if (differ(where + " size", static_cast<long long>(a.size()), static_cast<long long>(b.size())))
            return;
        for (std::size_t i = 0; i < a.size() && found_.empty(); ++i)
            compare(at(where, i), a[i].get(), b[i].get());
    }

    void properties(const std::string& where, const PropertyList& a, const PropertyList& b)
    {
        each(where, a, b, [this](const std::string& w, const auto& x, const auto& y) {
            differ(w + ".name", x.name, y.name);
            differ(w + ".value", x.value, y.value);
        });
    }

    // Path elements are plain strings, not handles, so they need their own loop instead of each.
    void port(const std::string& where, const PortNode& a, const PortNode& b)
    {
        differ(where + ".kind", a.kind, b.kind);
        differ(where + ".label", a.label, b.label);
        // If kind or label already differed, this is true as well and the loop is skipped, so
        // paths of unequal length are never indexed together.
        if (!differ(where + ".path size", static_cast<long long>(a.path.size()), static_cast<long long>(b.path.size())))
            for (std::size_t i = 0; i < a.path.size(); ++i)
                differ(at(where + ".path", i), a.path[i], b.path[i]);
    }

    // Goes down through child for nested states, adding to the path at each level, as in
    // root.children[4].name.
    void state(const std::string& where, const StateNode& a, const StateNode& b)
    {
        differ(where + ".type", a.type, b.type);
        differ(where + ".name", a.name, b.name);
        if (differ(where + ".children size", static_cast<long long>(a.children.size()),
                   static_cast<long long>(b.children.size())))
            return;
        for (std::size_t i = 0; i < a.children.size() && found_.empty(); ++i)
            child(at(where + ".children", i), a.children[i], b.children[i]);
    }

    void child(const std::string& where, const TK::il::ast::Child& a, const TK::il::ast::Child& b)
    {
        namespace ast = TK::il::ast;
        // Once the kinds are equal, the type taken from a is also right for b; boost::get throws
        // on any other.
        if (differ(where + " kind", a.which(), b.which()))
            return;
        // The values of ChildIndex have to follow the order of the types in Child. A kind with no
        // case here would have its contents passed over as equal.
        switch (static_cast<ast::ChildIndex>(a.which())) {
        case ast::ChildIndex::symbolScope: {
            const auto& x = boost::get<ast::SymbolScopeHandle>(a).get();
            const auto& y = boost::get<ast::SymbolScopeHandle>(b).get();
            differ(where + ".scope", x.scope, y.scope);
            each(where + ".symbols", x.symbols, y.symbols, [this](const std::string& w, const auto& s, const auto& t) {
                differ(w + ".kind", s.kind, t.kind);
                differ(w + ".name", s.name, t.name);
                properties(w + ".properties", s.properties, t.properties);
            });
            break;
        }
        case ast::ChildIndex::state:
            state(where, boost::get<ast::StateHandle>(a).get(), boost::get<ast::StateHandle>(b).get());
            break;
        case ast::ChildIndex::junctionBlock:
            each(where, boost::get<ast::JunctionList>(a), boost::get<ast::JunctionList>(b),
                 [this](const std::string& w, const auto& x, const auto& y) {
                     differ(w + ".name", x.name, y.name);
                     properties(w + ".properties", x.properties, y.properties);
                 });
            break;
        case ast::ChildIndex::transitionBlock:
            each(where, boost::get<ast::TransitionList>(a), boost::get<ast::TransitionList>(b),
                 [this](const std::string& w, const auto& x, const auto& y) {
                     port(w + ".source", x.source.get(), y.source.get());
                     port(w + ".destination", x.destination.get(), y.destination.get());
                     differ(w + ".label", x.label, y.label);
                     properties(w + ".properties", x.properties, y.properties);
                 });
            break;
        case ast::ChildIndex::propertyBlock:
            // The list is itself the child, so its index follows directly:
            // root.children[1][0].value.
            properties(where, boost::get<ast::PropertyList>(a), boost::get<ast::PropertyList>(b));
            break;
        case ast::ChildIndex::portBlock:
            each(where, boost::get<ast::PortList>(a), boost::get<ast::PortList>(b),
                 [this](const std::string& w, const auto& x, const auto& y) { port(w, x, y); });
            break;
        }
    }

    // Empty for as long as no difference has been found, which is also the answer for equal trees.
    std::string found_;
};

// For EXPECT_TRUE(sameTree(a, b)).
template <typename Handle>
::testing::AssertionResult sameTree(const Handle& a, const Handle& b)
{
    // Picks the overload for charts or machines by the handle type.
    const std::string found = TreeDifference::between(a, b);
    if (found.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "trees differ at " << found;
}

} // namespace generator_test
