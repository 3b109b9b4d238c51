/*
 * Checks that linkParents fills in the upward links of a chart tree: from states to chart and
 * parent, from blocks to their owner, and from symbols to their scope. The trees are built by
 * hand, linked in one call and then examined in place. Parent and owner links are addresses of
 * handles, many of them inside a children vector, so a vector that grows after linking would leave
 * them dangling.
 */
#include "ast/link_parents.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

namespace {

using namespace TK::il::ast;

class LinkParentsTest : public ::testing::Test {
protected:
    void SetUp() override { newNodeId(true); }
};

// Returns the handle stored in the parent, not the local one, because the tests compare addresses.
// Adding another child to the same parent may move the stored handles and invalidate the
// reference.
StateHandle& addState(StateNode& parent, const std::string& name)
{
    StateHandle handle;
    handle.get().name = name;
    parent.children.push_back(handle);
    return boost::get<StateHandle>(parent.children.back());
}

TEST_F(LinkParentsTest, RootAndChildStates)
{
    ChartHandle chart;
    StateNode& root = chart.get().root.get();
    root.name = "A";
    addState(root, "B");
    StateHandle& c = addState(root, "C");
    StateHandle& d = addState(c.get(), "D");

    linkParents(chart);

    // The root was created with id 2, after the chart's 1; linking overwrites it with 0.
    EXPECT_EQ(root.id, 0u);
    EXPECT_EQ(root.chart, &chart.get());
    EXPECT_EQ(root.parent, nullptr);
    const auto& b = boost::get<StateHandle>(root.children[0]);
    EXPECT_EQ(b.get().chart, &chart.get());
    EXPECT_EQ(b.get().parent, &chart.get().root);
    // A grandchild's parent is the address of its parent's handle in the root's children.
    EXPECT_EQ(d.get().parent, &boost::get<StateHandle>(root.children[1]));
    EXPECT_EQ(d.get().parent, &c);
    EXPECT_EQ(d.get().chart, &chart.get());
}

TEST_F(LinkParentsTest, OwnersOfBlocksAndScopes)
{
    ChartHandle chart;
    StateNode& root = chart.get().root.get();

    SymbolScopeHandle scope;
    // Only the first symbol gets a node here; the second handle stays empty until linking.
    scope.get().symbols.resize(2);
    scope.get().symbols[0].get().name = "x";
    root.children.push_back(scope);
    root.children.push_back(JunctionList(1));
    TransitionList transitions(1);
    transitions[0].get().source.get();
    root.children.push_back(transitions);
    PropertyList properties(1);
    root.children.push_back(properties);
    StateHandle& inner = addState(root, "S");
    inner.get().children.push_back(PortList(1));

    linkParents(chart);

    StateHandle* top = &chart.get().root;
    const auto& scopeNode = boost::get<SymbolScopeHandle>(root.children[0]).get();
    EXPECT_EQ(scopeNode.owner, top);
    for (const auto& symbol : scopeNode.symbols) {
        // This has to come before get(), which would create a missing node itself and hide that
        // linking had skipped it.
        ASSERT_FALSE(symbol.empty());
        EXPECT_EQ(symbol.get().scope, &scopeNode);
    }
    EXPECT_EQ(boost::get<JunctionList>(root.children[1])[0].get().owner, top);
    const auto& transition = boost::get<TransitionList>(root.children[2])[0].get();
    EXPECT_EQ(transition.owner, top);
    // The walk does not enter a transition's ends: a filled source gets no owner and an empty
    // destination stays empty.
    EXPECT_EQ(transition.source.get().owner, nullptr);
    EXPECT_TRUE(transition.destination.empty());
    EXPECT_TRUE(boost::get<PropertyList>(root.children[3])[0].empty());
    EXPECT_EQ(boost::get<PortList>(inner.get().children[0])[0].get().owner, &inner);
}

TEST_F(LinkParentsTest, EmptyChartHandleGetsChartAndRoot)
{
    ChartHandle chart;
    linkParents(chart);
    EXPECT_EQ(chart.get().id, 1u);
    EXPECT_EQ(chart.get().root.get().id, 0u);
    // Chart and root drew 1 and 2. Renumbering the root to 0 does not turn the counter back.
    EXPECT_EQ(nodeIdCounter, 2u);
}

TEST_F(LinkParentsTest, EmptyStateHandlesAreCreatedInWalkingOrder)
{
    ChartHandle chart;
    StateNode& root = chart.get().root.get(); // ids 1, 2
    root.children.push_back(StateHandle());
    root.children.push_back(JunctionList(1));
    linkParents(chart);
    const auto& state = boost::get<StateHandle>(root.children[0]).get();
    EXPECT_EQ(state.id, 3u);
    EXPECT_EQ(state.type, StateNode::exclusive);
    EXPECT_EQ(state.parent, &chart.get().root);
    EXPECT_EQ(boost::get<JunctionList>(root.children[1])[0].get().id, 4u);
}

TEST_F(LinkParentsTest, RunningTwiceChangesNothing)
{
    ChartHandle chart;
    StateNode& root = chart.get().root.get();
    addState(root, "B");
    linkParents(chart);
    const auto counter = nodeIdCounter;
    const auto* parent = boost::get<StateHandle>(root.children[0]).get().parent;
    linkParents(chart);
    // The second walk finds the handles filled, so it creates nothing and draws no id.
    EXPECT_EQ(nodeIdCounter, counter);
    EXPECT_EQ(boost::get<StateHandle>(root.children[0]).get().parent, parent);
}

} // namespace
