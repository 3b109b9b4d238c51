/*
 * Pins down how the handles of the syntax tree create, share and release their nodes. A handle
 * starts empty and its first get() creates the node, which for numbered kinds also draws an id
 * from the shared nodeIdCounter. Copies of a filled handle share one node, while copies of an
 * empty one go on to create their own. The id checks rest on that counter, so the fixture resets
 * it before each of its tests. The last tests cover the destruction of whole trees, including very
 * deep and shared ones.
 */
#include "ast/nodes.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace TK::il::ast;

class DeferredTest : public ::testing::Test {
protected:
    // The reset itself hands out 0, so the first numbered node created in a test gets id 1.
    void SetUp() override { newNodeId(true); }
};

TEST_F(DeferredTest, CounterResetsAndCounts)
{
    nodeIdCounter = 41;
    EXPECT_EQ(newNodeId(true), 0u);
    EXPECT_EQ(newNodeId(false), 1u);
    EXPECT_EQ(newNodeId(false), 2u);
    EXPECT_EQ(nextNodeId(), 3u);
}

TEST_F(DeferredTest, DefaultHandleIsEmptyAndTakesNoId)
{
    StateHandle handle;
    EXPECT_TRUE(handle.empty());
    EXPECT_EQ(nodeIdCounter, 0u);
}

TEST_F(DeferredTest, GetCreatesOnceWithDefaults)
{
    StateHandle handle;
    StateNode& first = handle.get();
    StateNode& second = handle.get();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.id, 1u);
    // The counter holds the last id handed out, not the next one. The second get() found the node
    // and drew nothing.
    EXPECT_EQ(nodeIdCounter, 1u);
    EXPECT_EQ(first.type, StateNode::exclusive);
    EXPECT_TRUE(first.name.empty());
    EXPECT_TRUE(first.children.empty());
    EXPECT_EQ(first.chart, nullptr);
    EXPECT_EQ(first.parent, nullptr);
}

TEST_F(DeferredTest, GetThroughConstReferenceCreatesTheNode)
{
    JunctionHandle handle;
    const JunctionHandle& view = handle;
    // get() can be called on a const handle and still fills it, so even a lookup through a const
    // reference may create a node.
    view.get().name = "J";
    EXPECT_FALSE(handle.empty());
    EXPECT_EQ(handle.get().name, "J");
}

TEST_F(DeferredTest, CopyOfFilledHandleSharesTheNode)
{
    SymbolHandle original;
    original.get().name = "x";
    SymbolHandle copy = original;
    EXPECT_EQ(&copy.get(), &original.get());
    copy.get().name = "y";
    EXPECT_EQ(original.get().name, "y");
    // The two owners are original and copy; pointer() must not add a third while the count is
    // read.
    EXPECT_EQ(original.pointer().use_count(), 2);
}

TEST_F(DeferredTest, CopyOfEmptyHandleStaysIndependent)
{
    PortHandle original;
    PortHandle copy = original;
    // Ids follow the order of the get() calls, not the order in which the handles were made.
    PortNode& a = original.get();
    PortNode& b = copy.get();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.id, 1u);
    EXPECT_EQ(b.id, 2u);
}

TEST_F(DeferredTest, SelfFollowsTheHandleThroughCopiesMovesAndReallocation)
{
    StateHandle filled;
    filled.get().name = "S";
    std::vector<StateHandle> handles;
    handles.push_back(filled);
    for (int i = 0; i < 100; ++i)
        handles.emplace_back(); // forces reallocations
    // address() must give the handle's present place. An address carried over from the vector's
    // old buffer would dangle once the vector has grown.
    EXPECT_EQ(handles.front().address(), &handles.front());
    EXPECT_EQ(&handles.front().get(), &filled.get());

    StateHandle moved = std::move(handles.front());
    EXPECT_EQ(moved.address(), &moved);
    EXPECT_EQ(&moved.get(), &filled.get());
    EXPECT_FALSE(handles.front().empty()); // moving is copying

    // An empty element filled after reallocation fills itself, not a neighbour.
    handles.back().get().name = "last";
    EXPECT_EQ(handles.back().get().name, "last");
    EXPECT_TRUE(handles[1].empty());
}

TEST_F(DeferredTest, AssignmentCopiesOnlyTheNode)
{
    ChartHandle a;
    ChartHandle b;
    a.get();
    b = a;
    // b takes over a's node but keeps its own address; copying that too would make b answer for a.
    EXPECT_EQ(b.address(), &b);
    EXPECT_EQ(&b.get(), &a.get());
}

TEST_F(DeferredTest, NodesWithoutIdTakeNone)
{
    MachineHandle machine;
    SymbolScopeHandle scope;
    PropertyHandle property;
    machine.get();
    property.get();
    EXPECT_EQ(scope.get().scope, SymbolScopeNode::locals);
    EXPECT_TRUE(scope.get().symbols.empty());
    // None of these three kinds carries an id, so the counter still stands where SetUp left it.
    EXPECT_EQ(nodeIdCounter, 0u);
}

TEST_F(DeferredTest, NodeDefaults)
{
    SymbolHandle symbol;
    EXPECT_EQ(symbol.get().kind, SymbolNode::data);
    EXPECT_TRUE(symbol.get().name.empty());
    EXPECT_EQ(symbol.get().scope, nullptr);

    PortHandle port;
    EXPECT_EQ(port.get().kind, PortNode::out);
    EXPECT_TRUE(port.get().path.empty());
    EXPECT_TRUE(port.get().label.empty()); // "default" comes from the parser only

    TransitionHandle transition;
    // Symbol and port took 1 and 2. The empty source and destination handles inside the transition
    // take no id, so the chart below gets 4.
    EXPECT_EQ(transition.get().id, 3u);
    EXPECT_TRUE(transition.get().source.empty());
    EXPECT_TRUE(transition.get().destination.empty());

    ChartHandle chart;
    EXPECT_EQ(chart.get().id, 4u);
    EXPECT_TRUE(chart.get().root.empty());
}

TEST(IsFunctionTypeTest, OnlyGraphCorvixAndTruthTableFunctions)
{
    for (int type = 0; type <= 9; ++type) {
        StateNode state;
        state.type = static_cast<StateNode::Type>(type);
        // 4, 5 and 9 are graphfcn, corvixfcn and truthtablefcn. The 7 of brindorfcn is expected to
        // be false despite the similar keyword.
        const bool expected = type == 4 || type == 5 || type == 9;
        EXPECT_EQ(isFunctionType(state), expected) << "type " << type;
    }
}

TEST(ChildTest, IndexOrderIsFixed)
{
    // which() gives the position of the held type among the variant's alternatives, so reordering
    // them breaks code that relies on the number.
    EXPECT_EQ(Child(SymbolScopeHandle()).which(), 0);
    EXPECT_EQ(Child(StateHandle()).which(), 1);
    EXPECT_EQ(Child(JunctionList()).which(), 2);
    EXPECT_EQ(Child(TransitionList()).which(), 3);
    EXPECT_EQ(Child(PropertyList()).which(), 4);
    EXPECT_EQ(Child(PortList()).which(), 5);
}

TEST(TreeLifetimeTest, ReleasingTheChartDestroysEveryNode)
{
    // Weak pointers watch the nodes without keeping them alive; the block below ends the life of
    // all the handles.
    std::weak_ptr<StateNode> inner;
    std::weak_ptr<SymbolNode> symbol;
    {
        ChartHandle chart;
        StateNode& root = chart.get().root.get();
        StateHandle child;
        child.get().name = "B";
        inner = child.pointer();
        SymbolScopeHandle scope;
        SymbolHandle x;
        x.get().scope = &scope.get();
        symbol = x.pointer();
        scope.get().symbols.push_back(x);
        root.children.push_back(scope);
        root.children.push_back(child);
        // Links upward are plain addresses. An owning link would close a cycle, and the nodes
        // would never expire.
        boost::get<StateHandle>(root.children.back()).get().parent = &chart.get().root;
    }
    EXPECT_TRUE(inner.expired());
    EXPECT_TRUE(symbol.expired());
}

} // namespace

namespace {

TEST(TreeLifetimeTest, DeeplyNestedTreesAreReleasedWithoutRecursion)
{
    using namespace TK::il::ast;
    std::weak_ptr<StateNode> firstBelowRoot;
    {
        ChartHandle chart;
        StateNode* state = &chart.get().root.get();
        // At a million levels, a destructor that called itself for each level would be likely to
        // exhaust the stack.
        for (int level = 0; level < 1000000; ++level) {
            state->children.push_back(StateHandle());
            state = &boost::get<StateHandle>(state->children.back()).get();
        }
        firstBelowRoot = boost::get<StateHandle>(chart.get().root.get().children.back()).pointer();
    }
    EXPECT_TRUE(firstBelowRoot.expired());
}

TEST(TreeLifetimeTest, SharedSubtreesSurviveTheirOtherOwners)
{
    using namespace TK::il::ast;
    StateHandle kept;
    kept.get().children.push_back(StateHandle());
    boost::get<StateHandle>(kept.get().children.back()).get().name = "inner";
    {
        ChartHandle chart;
        // The tree gets a copy of kept, so the node has two owners. Releasing the chart must not
        // strip the children of a node that is still owned elsewhere.
        chart.get().root.get().children.push_back(kept);
    }
    ASSERT_EQ(kept.get().children.size(), 1u);
    EXPECT_EQ(boost::get<StateHandle>(kept.get().children.back()).get().name, "inner");
}

} // namespace
