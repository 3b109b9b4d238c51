/*
 * Checks how the machine generator joins several charts: good ones are written in order, one whose
 * root type has no word is passed over, and a machine without a writable chart gives no text. It
 * also checks that empty handles in the caller's tree receive their nodes.
 */
#include "generator/generate.hpp"
#include "generator/golden.hpp"
#include "generator/trees.hpp"

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

namespace {

using namespace TK::il::ast;
using namespace generator_test;
using TK::il::generator::generateMachineText;

// The inner state is writable by itself, so a failure comes from the root's type alone.
ChartHandle unwritable(int type)
{
    return chart(state(static_cast<StateNode::Type>(type), "Bad", {state(StateNode::atomic, "Inner")}));
}

TEST(MachineGeneratorTest, WritesEveryChart)
{
    EXPECT_EQ(generateMachineText(machine({ChartHandle{}, ChartHandle{}})), golden("two_empty_charts.machine") + " ");
    const auto text = generateMachineText(machine({chart(state(StateNode::atomic, "A")), TK::il::ast::ChartHandle{}}));
    EXPECT_EQ(text, std::string("machine {\nchart atomic A;\nchart exclusive ;\n}\n "));
}

// The "chart " written before a root without a type word stays.
TEST(MachineGeneratorTest, ChartThatCannotBeWrittenLeavesItsKeyword)
{
    // The writable chart "M" comes second, so the golden text shows that writing goes on after a
    // failure.
    EXPECT_EQ(generateMachineText(machine({unwritable(12), chart(state(StateNode::exclusive, "M"))})),
              golden("unwritable_chart.machine") + " ");
}

TEST(MachineGeneratorTest, NothingWrittenWhenNoChartIs)
{
    EXPECT_FALSE(generateMachineText(machine({})));
    EXPECT_FALSE(generateMachineText(machine({unwritable(12)})));
    EXPECT_FALSE(generateMachineText(machine({unwritable(10), unwritable(-3)})));
}

TEST(MachineGeneratorTest, EmptyHandlesGetTheirNodes)
{
    const MachineHandle empty;
    const NodeId before = nodeIdCounter;
    EXPECT_FALSE(generateMachineText(empty));
    ASSERT_FALSE(empty.empty());
    EXPECT_TRUE(empty.get().charts.empty());
    // The machine's node is created without taking an id.
    EXPECT_EQ(nodeIdCounter, before);

    const auto tree = machine({ChartHandle{}, ChartHandle{}});
    ASSERT_TRUE(generateMachineText(tree));
    const auto& charts = tree.get().charts;
    // Each chart takes its id before its root does, and the first chart is finished before the
    // second begins.
    EXPECT_EQ(charts[0].get().id, before + 1);
    EXPECT_EQ(charts[0].get().root.get().id, before + 2);
    EXPECT_EQ(charts[1].get().id, before + 3);
    EXPECT_EQ(charts[1].get().root.get().id, before + 4);
}

} // namespace
