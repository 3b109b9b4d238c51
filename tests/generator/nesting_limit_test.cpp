/*
 * Checks the limit on nested states from both sides: a tree exactly at maxStateNesting is written,
 * while one level more, a very deep chain or a state that contains itself gives no text. The trees
 * come from chain(), which builds them in a loop, so its own stack use does not grow with the
 * depth.
 */
#include "generator/generate.hpp"

#include "vktk_il/errors.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TK::il::ast;
using TK::il::generator::generateChartText;
using TK::il::generator::generateMachineText;

// A chart whose states are nested `depth` deep, the root counting as one.
ChartHandle chain(std::size_t depth, bool emptyInnermost = false)
{
    ChartHandle chart;
    StateNode* state = &chart.get().root.get();
    state->name = "S";
    // The root is level 1, so a depth of 3 adds two states. With emptyInnermost the last handle is
    // added but not filled, and it still counts as a level.
    for (std::size_t level = 2; level <= depth; ++level) {
        state->children.push_back(StateHandle());
        auto& handle = boost::get<StateHandle>(state->children.back());
        if (emptyInnermost && level == depth)
            break;
        // Steps into the new child's node; the parent's vector is not touched again, so the
        // reference to its last element stays valid until here.
        state = &handle.get();
        state->name = "S";
    }
    return chart;
}

TEST(GeneratorNestingTest, TreesWithinTheLimitAreWritten)
{
    const auto text = generateChartText(chain(TK::il::maxStateNesting));
    ASSERT_TRUE(text);
    // The 31 characters are 20 for the first line with its line feed and 11 for "exclusive S".
    EXPECT_EQ(text->substr(0, 31), "chart exclusive S {\nexclusive S");
    EXPECT_TRUE(generateChartText(chain(TK::il::maxStateNesting, true)));
}

TEST(GeneratorNestingTest, DeeperTreesAreRefusedWithoutCrashing)
{
    EXPECT_FALSE(generateChartText(chain(TK::il::maxStateNesting + 1)));
    EXPECT_FALSE(generateChartText(chain(TK::il::maxStateNesting + 1, true)));
    EXPECT_FALSE(generateChartText(chain(100000)));

    MachineHandle machine;
    machine.get().charts.push_back(chain(3));
    EXPECT_TRUE(generateMachineText(machine));
    machine.get().charts.push_back(chain(100000));
    // One chart that is too deep refuses the whole machine, even though the first chart was
    // written without trouble a moment ago.
    EXPECT_FALSE(generateMachineText(machine));
}

TEST(GeneratorNestingTest, StatesHoldingThemselvesAreRefused)
{
    ChartHandle chart;
    StateHandle& root = chart.get().root;
    root.get().name = "Loop";
    root.get().children.push_back(root); // shares the root's node
    EXPECT_FALSE(generateChartText(chart));
    root.get().children.clear(); // lets the tree go

    // A subtree shared twice is no cycle and is written twice.
    ChartHandle shared;
    StateHandle leaf;
    leaf.get().name = "L";
    shared.get().root.get().children.push_back(leaf);
    shared.get().root.get().children.push_back(leaf);
    const auto text = generateChartText(shared);
    ASSERT_TRUE(text);
    // The root has no name, which leaves two blanks before the brace.
    EXPECT_EQ(*text, "chart exclusive  {\nexclusive L;\nexclusive L;\n}\n ");
}

} // namespace
