/*
 * Runs the chart text generator on syntax trees built in memory and checks both the text it
 * returns and the nodes it creates on the way. The builder functions supply the trees for the
 * parameterized golden tests, where the result must equal a stored text plus one space. The tests
 * after them look at the caller's tree: generation fills empty handles in place, so a test reads
 * nodeIdCounter before the call and compares the new ids with it. The order of those ids shows the
 * order in which the tree was read.
 */
#include "generator/generate.hpp"
#include "generator/golden.hpp"
#include "generator/trees.hpp"

#include <boost/optional/optional_io.hpp>
#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace TK::il::ast;
using namespace generator_test;
using TK::il::generator::generateChartText;

PortHandle out(std::vector<std::string> path, std::string label = "default")
{
    return port(std::move(path), PortNode::out, std::move(label));
}

PortHandle in(std::vector<std::string> path, std::string label = "default")
{
    return port(std::move(path), PortNode::in, std::move(label));
}

// The position of each child matters here: EmptyHandlesAreFilledInDocumentOrder picks them out by
// index 0 to 5, so a child added in the middle shifts what that test looks at.
ChartHandle emptyHandles()
{
    TransitionHandle emptyEnds;
    // get() creates the transition's node but leaves its two ends empty. The node takes its id
    // here, before the test reads nodeIdCounter, so of this transition only the ends count among
    // the newly created nodes.
    emptyEnds.get();
    return chart(state(StateNode::exclusive, "Top",
                       {StateHandle{}, SymbolScopeHandle{}, scope(SymbolScopeNode::locals, {SymbolHandle{}}),
                        PropertyList{PropertyHandle{}}, JunctionList{JunctionHandle{}},
                        TransitionList{TransitionHandle{}, emptyEnds}}));
}

// Both inner states have children but nothing in them to write: the lists are empty, and the one
// port sits in a port block, which the generator does not read.
ChartHandle leaves()
{
    return chart(state(StateNode::exclusive, "Top",
                       {state(StateNode::box, "S", {JunctionList{}, PortList{out({"P"})}}),
                        state(StateNode::atomic, "L", {TransitionList{}, PropertyList{}, PortList{}})}));
}

// The cast values lie outside the keyword tables, whose values run 0 to 2 for symbol kinds, 0 to 3
// for scopes and 0 to 9 for state types. An ordinary symbol "y" and state "B" follow the bad ones,
// so the golden text also shows that writing carries on after them.
ChartHandle wordsMissing()
{
    return chart(state(StateNode::exclusive, "S",
                       {scope(SymbolScopeNode::locals,
                              {symbol(static_cast<SymbolNode::Kind>(7), "z"), symbol(SymbolNode::data, "y")}),
                        scope(static_cast<SymbolScopeNode::Scope>(9), {symbol(SymbolNode::data, "w")}),
                        state(static_cast<StateNode::Type>(10), "Gone", {PropertyList{property("p", "q")}}),
                        state(StateNode::atomic, "B")}));
}

ChartHandle ports()
{
    // The lambda hides the helper of the same name, so the call inside it has to be qualified.
    const auto transition = [](PortHandle source, PortHandle destination) {
        return generator_test::transition(std::move(source), std::move(destination));
    };
    // The first two transitions put a kind on the wrong side: "in" as a source and "out" as a
    // destination, neither of which is in the table for that side. The others use matching kinds,
    // with an empty path part in {"", "x"} and two ports without a path.
    TransitionList transitions{
        transition(port({"A"}, PortNode::in), in({"B"})),
        transition(out({"A"}), out({"B"})),
        transition(port({"A", "B"}, PortNode::during), port({"", "x"}, PortNode::reentry)),
        transition(port({"J"}, PortNode::junction_out), port({"K"}, PortNode::junction_in)),
        transition(port({}, PortNode::entry), port({"D"}, PortNode::exit)),
    };
    return chart(state(StateNode::exclusive, "Top", {transitions}));
}

ChartHandle labels()
{
    const auto labelled = [](std::string label) { return transition(out({"A"}), in({"B"}), std::move(label)); };
    return chart(state(StateNode::exclusive, "Top",
                       {TransitionList{labelled("go [x > 1] // /* not comments */"), labelled("say \"hi\""),
                                       labelled("a\\b\\"), labelled("\\"), labelled("\"\\\"")}}));
}

ChartHandle values()
{
    // Most values sit close to the border between plain and quoted, for example "-5" beside "--1"
    // and "-", or "_x.y" beside "1e-5". The golden file settles which form each one takes.
    return chart(state(
        StateNode::exclusive, "Top",
        {PropertyList{property("plain", "v"), property("negative", "-5"), property("dotted", "_x.y"),
                      property("minusWord", "-_"), property("empty", ""), property("minus", "-"),
                      property("twoMinus", "--1"), property("exponent", "1e-5"), property("matrix", "[1 2]"),
                      property("typed", "int8 5"), property("quote", "say \"hi\""), property("backslash", "a\\b")},
         scope(SymbolScopeNode::locals,
               {symbol(SymbolNode::data, "x", {property("value", "[1 2; 3 4]"), property("min", "-1")})})}));
}

ChartHandle portLabels()
{
    // At both ends of the arrow a label of "default", an empty label and some other word are
    // tried, since "default" and empty are different values in the tree.
    return chart(state(
        StateNode::exclusive, "Top",
        {TransitionList{transition(port({"A"}, PortNode::entry, "x"), port({"B"}, PortNode::exit, "y")),
                        transition(out({"A"}, "default"), in({"B"}, "")),
                        transition(port({"A"}, PortNode::during, ""), port({"B"}, PortNode::reentry, "default")),
                        transition(port({"J"}, PortNode::junction_out), port({"K"}, PortNode::junction_in, "z")),
                        transition(port({}, PortNode::entry, "s"), in({"D"})),
                        transition(port({"A"}, PortNode::exit, "w"), in({"B"}))}}));
}

ChartHandle emptyScope()
{
    return chart(state(StateNode::parallel, "T", {scope(SymbolScopeNode::outputs)}));
}

ChartHandle verbatimBytes()
{
    // Holds bytes above 0x7f, among them \xe9 and \xff, which are not valid UTF-8 as they stand
    // here, so text that is decoded or re-encoded on the way would not match the file. The last
    // name starts with a digit and contains a blank.
    return chart(state(StateNode::exclusive, "Caf\xc3\xa9",
                       {PropertyList{property("n\xe9", "\xc3\xa9")},
                        TransitionList{transition(out({"A"}), in({"B"}), "\xff\x80\ttab")},
                        state(StateNode::exclusive, "1st state")}));
}

// The tree is kept as a function, not as a handle, because generating fills empty handles: calling
// it inside the test gives that test a tree nobody has written before.
struct GoldenCase {
    const char* file;
    std::function<ChartHandle()> tree;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.file;
}

class ChartGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(ChartGoldenTest, WritesTheGoldenText)
{
    const auto text = generateChartText(GetParam().tree());
    // Stops the test here when nothing was written, since the next line dereferences the optional.
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, golden(GetParam().file) + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartGoldenTest,
    testing::Values(GoldenCase{"worked_example.chart", workedExample},
                    GoldenCase{"empty_chart.chart", [] { return ChartHandle{}; }},
                    GoldenCase{"empty_handles.chart", emptyHandles},
                    GoldenCase{"leaves.chart", leaves},
                    GoldenCase{"empty_scope.chart", emptyScope},
                    GoldenCase{"words_missing.chart", wordsMissing},
                    GoldenCase{"ports.chart", ports},
                    GoldenCase{"labels.chart", labels},
                    GoldenCase{"values.chart", values},
                    GoldenCase{"port_labels.chart", portLabels},
                    GoldenCase{"verbatim_bytes.chart", verbatimBytes}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the part from
        // the dot on is cut: "ports.chart" becomes "ports". File names must therefore differ
        // before their first dot.
        const std::string file = info.param.file;
        return file.substr(0, file.find('.'));
    });

TEST(ChartGeneratorTest, RootTypeWithoutWordWritesNothing)
{
    // Words exist for types 0 to 9, so these values lie just above, further above and below the
    // range. The property inside is ordinary, which leaves the root's type as the reason for the
    // empty result.
    for (const int type : {10, 12, -1}) {
        const auto root = state(static_cast<StateNode::Type>(type), "Top", {PropertyList{property("k", "v")}});
        EXPECT_FALSE(generateChartText(chart(root))) << type;
    }
}

TEST(ChartGeneratorTest, EmptyChartHandleGetsItsNodes)
{
    // The handle is const and still gets its nodes: filling changes what the handle refers to
    // through a const reference.
    const ChartHandle handle;
    const NodeId before = nodeIdCounter;
    // An empty handle is written like a default chart: type exclusive, no name and no children,
    // hence the blank directly before the semicolon.
    EXPECT_EQ(generateChartText(handle), std::string("chart exclusive ;\n "));
    ASSERT_FALSE(handle.empty());
    ASSERT_FALSE(handle.get().root.empty());
    const auto& root = handle.get().root.get();
    EXPECT_EQ(handle.get().id, before + 1);
    EXPECT_EQ(root.id, before + 2);
    EXPECT_EQ(root.type, StateNode::exclusive);
    EXPECT_TRUE(root.name.empty());
    EXPECT_TRUE(root.children.empty());
    EXPECT_EQ(nodeIdCounter, before + 2);
}

// Every empty handle that a rule reads is filled in the caller's tree, in
// document order, a transition before its source end before its destination.
TEST(ChartGeneratorTest, EmptyHandlesAreFilledInDocumentOrder)
{
    const auto tree = emptyHandles();
    const NodeId before = nodeIdCounter;
    ASSERT_TRUE(generateChartText(tree));
    const auto& body = tree.get().root.get().children;
    const auto& state = boost::get<StateHandle>(body[0]);
    const auto& emptyScope = boost::get<SymbolScopeHandle>(body[1]);
    const auto& symbol = boost::get<SymbolScopeHandle>(body[2]).get().symbols.at(0);
    const auto& property = boost::get<PropertyList>(body[3]).at(0);
    const auto& junction = boost::get<JunctionList>(body[4]).at(0);
    const auto& transitions = boost::get<TransitionList>(body[5]);
    // The braces are evaluated from left to right, so transitions[0].empty() is recorded before
    // get() is called on it. The order matters because get() can itself fill an empty handle.
    for (const bool empty : {state.empty(), emptyScope.empty(), symbol.empty(), property.empty(), junction.empty(),
                             transitions[0].empty(), transitions[0].get().source.empty(),
                             transitions[0].get().destination.empty(), transitions[1].get().source.empty(),
                             transitions[1].get().destination.empty()})
        EXPECT_FALSE(empty);

    // The scope and the property are left out because filling them takes no id; the ids still run
    // without a gap. The state gets before + 1, the symbol before + 2, and so on up to the last
    // destination with before + 8.
    const std::vector<NodeId> ids = {state.get().id,
                                     symbol.get().id,
                                     junction.get().id,
                                     transitions[0].get().id,
                                     transitions[0].get().source.get().id,
                                     transitions[0].get().destination.get().id,
                                     transitions[1].get().source.get().id,
                                     transitions[1].get().destination.get().id};
    std::vector<NodeId> expected;
    for (NodeId i = 1; i <= ids.size(); ++i)
        expected.push_back(before + i);
    EXPECT_EQ(ids, expected);
    // These are the defaults of freshly made nodes: a scope is locals, a source port is out, and a
    // label is empty.
    EXPECT_EQ(emptyScope.get().scope, SymbolScopeNode::locals);
    EXPECT_EQ(transitions[0].get().source.get().kind, PortNode::out);
    EXPECT_TRUE(transitions[0].get().destination.get().label.empty());

    // A second run creates nothing more and writes the same text.
    const NodeId after = nodeIdCounter;
    EXPECT_EQ(generateChartText(tree), golden("empty_handles.chart") + " ");
    EXPECT_EQ(nodeIdCounter, after);
}

// A port block is never read, so its empty handles stay empty.
TEST(ChartGeneratorTest, PortBlocksAreNotRead)
{
    const auto tree =
        chart(state(StateNode::exclusive, "Top", {PortList{PortHandle{}}, state(StateNode::atomic, "A")}));
    ASSERT_EQ(generateChartText(tree), std::string("chart exclusive Top {\natomic A;\n}\n "));
    EXPECT_TRUE(boost::get<PortList>(tree.get().root.get().children[0])[0].empty());
}

} // namespace
