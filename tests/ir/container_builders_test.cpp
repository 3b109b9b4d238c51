/*
 * Checks how states of each kind become containers of the IR: their class, the attributes they
 * carry, their children and their execution order. Most tests build a chart text through the
 * fixture and read the JSON dump of its top state, so they see the result of the whole path from
 * text to IR. The kind table and one execution order test call the functions directly, because
 * they need node types outside the table.
 */
#include "ir/container_builders.hpp"

#include "ir_fixture.hpp"
#include "tree_fixture.hpp"

#include <string>
#include <vector>

namespace {

using namespace ir_fixture;

class ContainerBuildersTest : public IrFromText {};

TEST(ContainerKindTest, TypeTable)
{
    // The index is the node type and the value is the kind. The two numberings part in the middle:
    // types 4, 5 and 6 give kinds 5, 6 and 4, so a plain cast from one to the other would be
    // wrong.
    const std::vector<int> expected = {0, 1, 2, 3, 5, 6, 4, 7, 8, 9};
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(static_cast<int>(TK::il::containerKindOf(static_cast<TK::il::ast::StateNode::Type>(type))),
                  expected[type])
            << type;
    // Types just outside the table on both sides fall back to a box.
    EXPECT_EQ(TK::il::containerKindOf(static_cast<TK::il::ast::StateNode::Type>(10)), TK::il::ContainerKind::Box);
    EXPECT_EQ(TK::il::containerKindOf(static_cast<TK::il::ast::StateNode::Type>(-1)), TK::il::ContainerKind::Box);
}

TEST_F(ContainerBuildersTest, EveryKindWithItsAttributes)
{
    struct Case {
        std::string word;
        std::string cls;
        std::vector<std::string> keys; // after class and ref
    };
    // The lists are compared in order, so they fix the sequence of the keys in the dump as well as
    // their presence.
    const std::vector<std::string> state = {"zkid", "description", "hasDbObject", "name", "actionLanguage",
                                            "inPorts", "outPorts", "exitPorts", "entryPorts", "duringPort",
                                            "reentryPort", "history", "hasExplicitEntryActions",
                                            "hasExplicitActivityActions", "hasExplicitExitActions",
                                            "executionOrder", "chartLink"};
    // Functions have an action language but no history, no explicit action flags and no execution
    // order.
    const std::vector<std::string> function = {"zkid", "description", "hasDbObject", "name", "actionLanguage",
                                               "inPorts", "outPorts", "exitPorts", "entryPorts", "duringPort",
                                               "reentryPort", "chartLink"};
    // Boxes are the reverse in two points: no action language, but an execution order.
    const std::vector<std::string> box = {"zkid", "description", "hasDbObject", "name", "inPorts", "outPorts",
                                          "exitPorts", "entryPorts", "duringPort", "reentryPort",
                                          "executionOrder", "chartLink"};
    const std::vector<Case> cases = {
        {"atomic", "AtomicSubchart", state},         {"atomicbox", "AtomicBox", box},
        {"box", "Box", box},                         {"exclusive", "ExclusiveState", state},
        {"parallel", "ParallelState", state},        {"graphfcn", "GraphicalFunction", function},
        {"corvixfcn", "CorvixFunction", function},   {"brindorfcn", "BrindorFunction", function},
        {"brindorstate", "BrindorState", state},     {"truthtablefcn", "TruthTableFunction", function},
    };
    for (const auto& c : cases) {
        // The child is copied out, because the dump it comes from is a temporary that ends with
        // this statement.
        const Json child = topState("chart Top { " + c.word + " S; }")["containers"][0];
        EXPECT_EQ(child["class"], c.cls) << c.word;
        std::vector<std::string> keys;
        for (const auto& item : child.items())
            if (item.key() != "class" && item.key() != "ref")
                keys.push_back(item.key());
        EXPECT_EQ(keys, c.keys) << c.word;
        // The chart takes id 1 and the root 2, so the first state in the text gets 3.
        EXPECT_EQ(child["zkid"], 3) << c.word;
        EXPECT_EQ(child["name"], "S") << c.word;
        EXPECT_EQ(child["hasDbObject"], true) << c.word;
    }
}

TEST_F(ContainerBuildersTest, ActionLanguageOnStatesAndFunctionsOnly)
{
    const Json top = topState(R"(chart Top {
        exclusive S { properties { actionLanguage: 1; description: d; } }
        graphfcn F { properties { actionLanguage: 1; } }
        box B { properties { actionLanguage: 1; } }
        exclusive T { properties { description: first; } properties { actionLanguage: 1; } }
    })");
    EXPECT_EQ(top["containers"][0]["actionLanguage"], 1);
    EXPECT_EQ(top["containers"][0]["description"], "d");
    EXPECT_EQ(top["containers"][1]["actionLanguage"], 1);
    // A box given the property has no such key at all, not one with the value 0.
    EXPECT_FALSE(top["containers"][2].contains("actionLanguage"));
    // The action language of T stands in its second property block, which is not read, so the
    // default 0 stays.
    EXPECT_EQ(top["containers"][3]["actionLanguage"], 0);
    EXPECT_EQ(top["containers"][3]["description"], "first");
}

TEST_F(ContainerBuildersTest, FunctionsArePopulatedAndChildrenKeepDocumentOrder)
{
    // Locals and junctions stand between the states, so the order check shows that other blocks
    // don't disturb the sequence of the containers.
    const Json top = topState(R"(chart Top {
        graphfcn F { atomic Inner; junctions { J; } }
        locals { data x; }
        exclusive Second;
        junctions { K; }
        atomic Third;
    })");
    const Json& f = top["containers"][0];
    EXPECT_EQ(f["containers"][0]["name"], "Inner");
    EXPECT_EQ(f["junctions"].size(), 1u);
    std::vector<std::string> names;
    for (const auto& child : top["containers"])
        names.push_back(child["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"F", "Second", "Third"}));
}

TEST_F(ContainerBuildersTest, ExecutionOrderWorkedExample)
{
    // The orders are not plain positions: B is the third child but gets 2, because the function F
    // before it takes no number. After X with 3 comes E with 5, so no direct child of R has 4.
    const Json top = topState(R"(chart parallel R {
        exclusive A; graphfcn F; atomic B;
        box X { exclusive X1; exclusive X2; }
        brindorfcn G;
        exclusive E { exclusive E1; }
        truthtablefcn T;
        atomicbox D { exclusive D1; }
    })");
    struct Expected {
        std::string name;
        std::string cls;
        int order; // -1: none set
    };
    const std::vector<Expected> expected = {
        {"A", "ExclusiveState", 1}, {"F", "GraphicalFunction", -1}, {"B", "AtomicSubchart", 2},
        {"X", "Box", 3},            {"G", "BrindorFunction", -1},  {"E", "ExclusiveState", 5},
        {"T", "TruthTableFunction", -1}, {"D", "AtomicBox", 6},
    };
    const Json& children = top["containers"];
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(children[i]["name"], expected[i].name);
        EXPECT_EQ(children[i]["class"], expected[i].cls) << expected[i].name;
        // A function must lack the key; an order of 0 would be a different result.
        if (expected[i].order < 0) {
            EXPECT_FALSE(children[i].contains("executionOrder")) << expected[i].name;
        } else {
            EXPECT_EQ(children[i]["executionOrder"], expected[i].order) << expected[i].name;
        }
    }
    EXPECT_EQ(children[3]["containers"][0]["executionOrder"], 1); // X1: looked through the box X
    EXPECT_EQ(children[3]["containers"][1]["executionOrder"], 2); // X2
    EXPECT_EQ(children[5]["containers"][0]["executionOrder"], 0); // E1: parent exclusive
    EXPECT_EQ(children[7]["containers"][0]["executionOrder"], 0); // D1: an atomic box is not looked through

    const Json exclusive = topState("chart R { exclusive A; box X { exclusive X1; } }");
    EXPECT_EQ(exclusive["containers"][0]["executionOrder"], 0);
    // Looking through the box X now reaches an exclusive root, so X1 gets 0, where the same place
    // under the parallel R gave 1.
    EXPECT_EQ(exclusive["containers"][1]["containers"][0]["executionOrder"], 0);
}

TEST(ExecutionOrderTest, BoxesInBoxesAndUnknownTypes)
{
    using namespace tree_fixture;
    newNodeId(true);
    ChartHandle chart;
    StateNode& root = chart.get().root.get();
    root.type = StateNode::parallel;
    addState(root, "First");
    // Type 12 is outside the table and counts as a box, so two boxes lie between B and the
    // parallel root. Chart text has no word for such a type, hence the tree made by hand.
    StateNode& outer = addState(root, "Outer", static_cast<StateNode::Type>(12)).get();
    StateNode& inner = addState(outer, "Inner", StateNode::box).get();
    addState(inner, "A");
    StateHandle& b = addState(inner, "B");
    // The parents are linked once the tree is complete, since the order of B depends on what
    // encloses it.
    linkParents(chart);
    // B is the second state in Inner. First, a child of the root, is not counted in, or the result
    // would be 3.
    EXPECT_EQ(TK::il::computeExecutionOrder(TK::ir::StateAdapter<void>(b)), 2u);
    // The root has no state around it that could order it, which gives 0 even though it is
    // parallel itself.
    EXPECT_EQ(TK::il::computeExecutionOrder(TK::ir::StateAdapter<void>(chart.get().root)), 0u);
}

} // namespace
