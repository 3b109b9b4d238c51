/*
 * Checks the predicates that sort children by variant alternative, by state type or by symbol
 * kind, and which of them bring a node into being. Handles start empty, and a filter that has to
 * look at a type or kind fills the handle, even through a const child. The node id counter gives
 * this away: it stays at 0 while handles are merely told apart and goes up by one for a node
 * created.
 */
#include "ast/child_filters.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TK::il::ast;

class ChildFiltersTest : public ::testing::Test {
protected:
    // Runs before each test, so the expected ids count from 1 whatever ran earlier.
    void SetUp() override { newNodeId(true); }
};

Child stateOfType(StateNode::Type type)
{
    StateHandle handle;
    handle.get().type = type;
    return handle;
}

TEST_F(ChildFiltersTest, IndexFiltersLookOnlyAtTheKindOfChild)
{
    const std::vector<Child> children = {SymbolScopeHandle(), StateHandle(),    JunctionList(),
                                         TransitionList(),    PropertyList(), PortList()};
    // Each number is the position in children of the one child its filter accepts: isState, paired
    // with 1, must reject the other five.
    const std::vector<std::pair<const ChildFilter*, int>> filters = {
        {&isSymbolScope, 0}, {&isState, 1}, {&isJunctionBlock, 2},
        {&isTransitionBlock, 3}, {&isPropertyBlock, 4}, {&isPortBlock, 5},
    };
    for (const auto& [filter, index] : filters)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ((*filter)(children[i]), i == index) << "filter " << index << " child " << i;
    EXPECT_TRUE(boost::get<StateHandle>(children[1]).empty());
    EXPECT_TRUE(boost::get<SymbolScopeHandle>(children[0]).empty());
    EXPECT_EQ(nodeIdCounter, 0u);
}

TEST_F(ChildFiltersTest, StateTypeFiltersOnOtherChildrenCreateNothing)
{
    const std::vector<Child> others = {SymbolScopeHandle(), JunctionList(), TransitionList(), PropertyList(),
                                       PortList()};
    for (const auto& child : others) {
        EXPECT_FALSE(isBox(child));
        EXPECT_FALSE(isFunction(child));
        EXPECT_FALSE(isExclusiveOrParallel(child));
    }
    EXPECT_TRUE(boost::get<SymbolScopeHandle>(others[0]).empty());
    EXPECT_EQ(nodeIdCounter, 0u);
}

TEST_F(ChildFiltersTest, StateTypeFiltersCreateAnEmptyStateOnce)
{
    const Child child = StateHandle();
    EXPECT_FALSE(isBox(child));
    const auto& handle = boost::get<StateHandle>(child);
    // Checked before get(), which would itself create the node and hide a filter that had not.
    ASSERT_FALSE(handle.empty());
    EXPECT_EQ(handle.get().id, 1u);
    EXPECT_EQ(handle.get().type, StateNode::exclusive);
    EXPECT_TRUE(isExclusiveOrParallel(child));
    EXPECT_EQ(nodeIdCounter, 1u);
}

TEST_F(ChildFiltersTest, StateTypeFiltersByType)
{
    // Types 0, 1, 7 and 8 must match none of the three filters.
    for (int type = 0; type <= 9; ++type) {
        const Child child = stateOfType(static_cast<StateNode::Type>(type));
        EXPECT_EQ(isBox(child), type == 2) << type;
        EXPECT_EQ(isFunction(child), type == 4 || type == 5 || type == 9) << type;
        EXPECT_EQ(isExclusiveOrParallel(child), type == 3 || type == 6) << type;
    }
}

TEST_F(ChildFiltersTest, SymbolFiltersCreateADataSymbol)
{
    SymbolHandle empty;
    EXPECT_TRUE(isData(empty));
    EXPECT_EQ(empty.get().id, 1u);

    // Each filter gets a fresh handle, since one already filled would take no new id; a false
    // answer still uses one up.
    SymbolHandle other;
    EXPECT_FALSE(isEvent(other));
    EXPECT_EQ(other.get().id, 2u);
    SymbolHandle third;
    EXPECT_FALSE(isMessage(third));
    EXPECT_EQ(third.get().id, 3u);

    SymbolHandle event;
    event.get().kind = SymbolNode::event;
    SymbolHandle message;
    message.get().kind = SymbolNode::message;
    EXPECT_TRUE(isEvent(event));
    EXPECT_FALSE(isData(event));
    EXPECT_TRUE(isMessage(message));
    EXPECT_FALSE(isEvent(message));
}

} // namespace
