/*
 * Checks the read-only views over a chart tree: which children each lookup yields, in what order,
 * and what a failed lookup returns. Every fixture test starts from a chart whose root is named
 * "Top", adds children straight to the root node, then queries through a new adapter from top().
 * Since the adapter reads the same tree the test writes to, children have to be added before the
 * query, and one result even depends on a query filling an empty handle. The port label test needs
 * no tree and stands outside the fixture.
 */
#include "ir/views.hpp"

#include "tree_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tree_fixture;
using TK::ir::StateAdapter;

// Copies the names out in iteration order, so comparing with a vector checks order and count as
// well as content. The views must offer the node's name through "->".
template <typename Range>
std::vector<std::string> names(const Range& range)
{
    std::vector<std::string> result;
    for (const auto view : range)
        result.push_back(view->name);
    return result;
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Restarts the node ids, so a test does not depend on how many nodes earlier tests made.
        newNodeId(true);
        // The pointer leads into the tree that chart holds and is usable only while chart keeps
        // that root.
        root = &chart.get().root.get();
        root->name = "Top";
    }

    StateAdapter<void> top() const { return StateAdapter<void>(chart.get().root); }

    ChartHandle chart;
    StateNode* root = nullptr;
};

TEST_F(ViewsTest, SubStatesInDocumentOrderSkippingOtherChildren)
{
    // The scope and the junction block sit between the two states, so a view that stopped at the
    // first child of another kind would lose B.
    addState(*root, "A");
    addScope(*root, SymbolScopeNode::locals, {{SymbolNode::data, "x"}});
    addJunctions(*root, {"J"});
    addState(*root, "B");
    EXPECT_EQ(names(TK::ir::getSubStates(top())), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ViewsTest, ViewsReferToTheHandlesInTheTree)
{
    StateHandle& a = addState(*root, "A");
    const auto range = TK::ir::getSubStates(top());
    // Compares addresses, not contents: a view holding its own copy of the handle would still show
    // the name "A" but fail here.
    EXPECT_EQ(&(*range.begin()).handle(), &a);
}

TEST_F(ViewsTest, OnlyTheFirstBlockOfEachKind)
{
    addJunctions(*root, {"J1", "J2"});
    addJunctions(*root, {"K"});
    TransitionList first;
    addTransition(first, {"A"}, {"B"});
    root->children.push_back(first);
    // If the second block were read too, the sources would come out as A, C, C instead of A alone.
    TransitionList second;
    addTransition(second, {"C"}, {"D"});
    addTransition(second, {"C"}, {"D"});
    root->children.push_back(second);
    PortList ports(1);
    ports[0].get().label = "p";
    root->children.push_back(ports);
    // Three ports without a set label; reading this block as well would make four labels instead
    // of one.
    root->children.push_back(PortList(3));

    EXPECT_EQ(names(TK::ir::getJunctionNodes(top())), (std::vector<std::string>{"J1", "J2"}));
    std::vector<std::string> sources;
    for (const auto transition : TK::ir::getTransitionNodes(top()))
        sources.push_back(transition->source.get().path.at(0));
    EXPECT_EQ(sources, std::vector<std::string>{"A"});
    std::vector<std::string> labels;
    for (const auto port : TK::ir::getPortNodes(top()))
        labels.push_back(port->label);
    EXPECT_EQ(labels, std::vector<std::string>{"p"});
}

TEST_F(ViewsTest, NoBlockGivesEmptyRanges)
{
    // The root has no children here, so the lookups have to cope with a missing block as well as
    // an empty one.
    EXPECT_TRUE(TK::ir::getJunctionNodes(top()).empty());
    EXPECT_TRUE(TK::ir::getTransitionNodes(top()).empty());
    EXPECT_TRUE(TK::ir::getPortNodes(top()).empty());
    EXPECT_TRUE(TK::ir::getSubStates(top()).empty());
    EXPECT_TRUE(top().getData().empty());
    EXPECT_TRUE(TK::ir::getEvents(top()).empty());
}

TEST_F(ViewsTest, SymbolsOfAllScopesDataAndMessagesInterleavedThenEvents)
{
    addScope(*root, SymbolScopeNode::locals,
             {{SymbolNode::data, "a"}, {SymbolNode::event, "e"}, {SymbolNode::message, "m"}});
    addState(*root, "S");
    addScope(*root, SymbolScopeNode::inputs, {});
    root->children.push_back(SymbolScopeHandle()); // empty handle: created when reached
    addScope(*root, SymbolScopeNode::inputs, {{SymbolNode::data, "b"}, {SymbolNode::event, "f"}});

    // The event e is left out between a and m, and b follows from a later scope. This query has to
    // run before the last check, because walking the scopes is what fills the empty handle.
    EXPECT_EQ(names(top().getData()), (std::vector<std::string>{"a", "m", "b"}));
    EXPECT_EQ(names(TK::ir::getEvents(top())), (std::vector<std::string>{"e", "f"}));
    // Index 3 is the handle pushed empty: locals is 0, state S is 1, the first inputs scope is 2.
    EXPECT_FALSE(boost::get<SymbolScopeHandle>(root->children[3]).empty());
}

TEST_F(ViewsTest, StatePathFirstMatchWithoutBacktracking)
{
    StateNode& b1 = addState(*root, "B").get();
    addState(b1, "C");
    StateNode& b2 = addState(*root, "B").get();
    addState(b2, "D");

    // The last argument is the index of the first path element to use; 0 takes the whole path from
    // the root's children down.
    const auto c = TK::ir::resolveStatePath(top(), {"B", "C"}, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "C");
    // B.D exists only under the second B; the first B is descended into and the search fails.
    EXPECT_FALSE(TK::ir::resolveStatePath(top(), {"B", "D"}, 0));
    // An empty path names the state itself; the state's own name is never compared.
    EXPECT_EQ(TK::ir::resolveStatePath(top(), {}, 0), top());
    // "Top" is looked for among the root's children, where no state has that name.
    EXPECT_FALSE(TK::ir::resolveStatePath(top(), {"Top"}, 0));
    // Resolution can start part-way through the path.
    EXPECT_EQ(TK::ir::resolveStatePath(top(), {"X", "B"}, 1)->name, "B");
}

TEST_F(ViewsTest, JunctionPathSearchesEveryJunctionBlockAtTheLastName)
{
    addJunctions(*root, {"J"});
    StateNode& s = addState(*root, "S").get();
    addJunctions(s, {"K"});
    addJunctions(s, {"L"});
    addJunctions(*root, {"S"});

    // Names before the last descend through child states, and the last is looked up among
    // junctions. {"S", "L"} enters state S and finds L in its second block, while {"S", "J"} fails
    // because J belongs to the root, not to S.
    EXPECT_EQ(TK::ir::resolveJunctionPath(top(), {"J"}, 0)->name, "J");
    EXPECT_EQ(TK::ir::resolveJunctionPath(top(), {"S", "L"}, 0)->name, "L");
    // A single name that is both a child state and a junction of a later block: the junction.
    EXPECT_EQ(TK::ir::resolveJunctionPath(top(), {"S"}, 0)->name, "S");
    EXPECT_FALSE(TK::ir::resolveJunctionPath(top(), {}, 0));
    EXPECT_FALSE(TK::ir::resolveJunctionPath(top(), {"S", "J"}, 0));
    EXPECT_FALSE(TK::ir::resolveJunctionPath(top(), {"Nope", "K"}, 0));
}

TEST_F(ViewsTest, LongPathsDoNotRecurse)
{
    // Ten states named A are nested below the root, so both searches match ten names and run out
    // of children at the eleventh, with the rest of the million names unused.
    StateNode* state = root;
    for (int i = 0; i < 10; ++i)
        state = &addState(*state, "A").get();
    TK::ir::Path path(1000000, "A");
    EXPECT_FALSE(TK::ir::resolveStatePath(top(), path, 0));
    EXPECT_FALSE(TK::ir::resolveJunctionPath(top(), path, 0));
}

TEST(IsDefaultPortTest, ExactLabelOnly)
{
    // Case and trailing blanks count, and an empty label is not taken for the default one.
    for (const auto& [label, expected] : std::vector<std::pair<std::string, bool>>{
             {"default", true}, {"Default", false}, {"default ", false}, {"", false}, {"x", false}}) {
        PortHandle port;
        port.get().label = label;
        EXPECT_EQ(TK::ir::isDefaultPort(port), expected) << '"' << label << '"';
    }
}

} // namespace
