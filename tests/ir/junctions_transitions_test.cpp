/*
 * Checks how transitions and junctions get from chart text into the IR. The label table calls
 * analyseLabel directly; the JunctionsTransitionsTest cases build a chart and read the dump, which
 * shows defaults, repeated keys, repeated blocks and values that don't convert. The last tests
 * parse and link a tree themselves, then look into the id map of the ChartBuildContext made from
 * it. That map points into the tree, so the tree has to outlive the context.
 */
#include "ir/junctions_transitions.hpp"

#include "ast/link_parents.hpp"
#include "ast/node_id.hpp"
#include "ir_fixture.hpp"
#include "parser/parse_chart_text.hpp"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/variant/get.hpp>

#include <string>
#include <vector>

namespace {

using namespace ir_fixture;

struct LabelCase {
    std::string label;
    bool condition;
    bool trigger;
    bool conditionAction;
    bool transitionAction;
    // The text inside the brackets, without them. It can be empty although the condition flag is
    // set, as for "[]" or "e{x}[c]".
    std::u16string conditionString;
};

TEST(LabelAnalysisTest, Table)
{
    // The slash decides which action a brace belongs to: "a{b}/c" has a condition action, "a/b{c}"
    // a transition action, and "e/x=1" neither, as it has no brace. A trigger needs a letter or an
    // underscore as the first character after white space, so "1e" and " /e" have none. The
    // condition text runs to the last bracket ahead of the first brace: "[a]x]" gives "a]x", while
    // "[c{d]}" gives "c" because its closing bracket comes too late.
    const std::vector<LabelCase> cases = {
        {"", false, false, false, false, u""},
        {"e[c]{a}/{b}", true, true, true, true, u"c"},
        {"[x > 0]", true, false, false, false, u"x > 0"},
        {"go [x > 1]", true, true, false, false, u"x > 1"},
        {"   _go", false, true, false, false, u""},
        {"  e", false, true, false, false, u""},
        {"\t\n\v\f\re", false, true, false, false, u""},
        {"   ", false, false, false, false, u""},
        {"1e", false, false, false, false, u""},
        {" /e", false, false, false, false, u""},
        {"e/x=1", false, true, false, false, u""},
        {"{a=1}", false, false, true, false, u""},
        {"/{x=1}", false, false, false, true, u""},
        {"a{b}/c", false, true, true, false, u""},
        {"a/b{c}", false, true, false, true, u""},
        {"[a[1]]", true, false, false, false, u"a[1]"},
        {"[a]x]", true, false, false, false, u"a]x"},
        {"[abc", true, false, false, false, u"abc"},
        {"[", true, false, false, false, u""},
        {"[]", true, false, false, false, u""},
        {"[c{d]}", true, false, true, false, u"c"},
        {"[c] {a[i]}", true, false, true, false, u"c"},
        // No condition ahead of the condition action: nothing to report.
        {"{a[1] = 2}", true, false, true, false, u""},
        {"e{x}[c]", true, true, true, false, u""},
        // Each byte is one code unit, sign-extended.
        {"[\xC3\xA9\x7F]", true, false, false, false, std::u16string{u'\xFFC3', u'\xFFA9', u'\x7F'}},
        {"\xC3\xA9", false, false, false, false, u""},
    };
    for (const auto& c : cases) {
        // Names the label in each failure message, since the checks below are the same for all
        // rows.
        SCOPED_TRACE(c.label);
        const TK::il::LabelFacts facts = TK::il::analyseLabel(c.label);
        EXPECT_EQ(facts.hasCondition, c.condition);
        EXPECT_EQ(facts.hasTrigger, c.trigger);
        EXPECT_EQ(facts.hasConditionAction, c.conditionAction);
        EXPECT_EQ(facts.hasTransitionAction, c.transitionAction);
        EXPECT_EQ(facts.conditionString, c.conditionString);
    }
}

// The dump's keys for the label. The test of a full label expects all of them true, the test of an
// empty one all false.
const char* const labelFlags[] = {"hasCondition",        "hasTrigger",
                                  "hasConditionAction",  "hasConditionActionOrComment",
                                  "hasTransitionAction", "hasTransitionActionOrComment"};

class JunctionsTransitionsTest : public IrFromText {
protected:
    // The transitions of a chart with two states A and B.
    Json transitions(const std::string& block)
    {
        // A and B come before the block and take ids 3 and 4, so the first transition or junction
        // in it gets 5.
        return topState("chart Top { atomic A; atomic B; " + block + " }")["transitions"];
    }
};

TEST_F(JunctionsTransitionsTest, TransitionFieldsFromLabelAndProperties)
{
    // The key executionOrder is given twice, and the first value, 3, is the one that counts.
    const Json all = transitions(R"(transitions {
        A -> B "e[c]{a}/{b}" { description: "from A"; executionOrder: 3; isVariant: 1; executionOrder: 9; }
        B -> A;
    })");
    ASSERT_EQ(all.size(), 2u);
    const Json& t = all[0];
    EXPECT_EQ(t["class"], "Transition");
    EXPECT_EQ(t["zkid"], 5); // chart 1, root, A 3, B 4
    EXPECT_EQ(t["description"], "from A");
    EXPECT_EQ(t["hasDbObject"], true);
    EXPECT_EQ(t["label"], "e[c]{a}/{b}");
    EXPECT_EQ(t["executionOrder"], 3);
    EXPECT_EQ(t["isVariant"], true);
    for (const char* flag : labelFlags)
        EXPECT_EQ(t[flag], true) << flag;
    EXPECT_EQ(t["conditionString"], "c");

    // Without a label or properties the fields are still in the dump, with empty texts, 0 and
    // false.
    const Json& plain = all[1];
    EXPECT_EQ(plain["description"], "");
    EXPECT_EQ(plain["label"], "");
    EXPECT_EQ(plain["executionOrder"], 0);
    EXPECT_EQ(plain["isVariant"], false);
    for (const char* flag : labelFlags)
        EXPECT_EQ(plain[flag], false) << flag;
    EXPECT_EQ(plain["conditionString"], "");
}

TEST_F(JunctionsTransitionsTest, OrCommentCopiesFollowTheirFlags)
{
    const Json all = transitions(R"(transitions { A -> B "{a=1}"; A -> B "/{x=1}"; })");
    EXPECT_EQ(all[0]["hasConditionActionOrComment"], true);
    EXPECT_EQ(all[0]["hasTransitionActionOrComment"], false);
    EXPECT_EQ(all[1]["hasConditionActionOrComment"], false);
    EXPECT_EQ(all[1]["hasTransitionActionOrComment"], true);
}

TEST_F(JunctionsTransitionsTest, OnlyTheFirstBlocksAreBuilt)
{
    const Json top = topState(R"(chart Top {
        atomic A; atomic B;
        junctions { J; K { history: 1; } }
        junctions { L; }
        transitions { A -> B "first"; }
        transitions { B -> A "second"; }
    })");
    // J and K come from the first block; L in the second would make it three.
    ASSERT_EQ(top["junctions"].size(), 2u);
    ASSERT_EQ(top["transitions"].size(), 1u);
    EXPECT_EQ(top["transitions"][0]["label"], "first");
}

TEST_F(JunctionsTransitionsTest, JunctionFields)
{
    const Json junctions = topState(R"(chart Top {
        junctions { J; K { history: 1; name: K; } H { history: "0"; } }
    })")["junctions"];
    ASSERT_EQ(junctions.size(), 3u);
    // K has 1, while J has no history key and H has a quoted "0"; both of these give false.
    const std::vector<bool> history = {false, true, false};
    for (std::size_t i = 0; i < junctions.size(); ++i) {
        const Json& j = junctions[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(j["class"], "Junction");
        EXPECT_EQ(j["history"], history[i]);
        EXPECT_EQ(j["hasDbObject"], true);
        EXPECT_EQ(j["inPort"]["class"], "JunctionInPort");
        EXPECT_EQ(j["outPort"]["class"], "JunctionOutPort");
        // The name given to K is dropped too: a junction and its in port have none of these keys.
        for (const char* none : {"name", "label", "description", "number"}) {
            EXPECT_FALSE(j.contains(none)) << none;
            EXPECT_FALSE(j["inPort"].contains(none)) << none;
        }
        EXPECT_FALSE(j["inPort"].contains("zkid"));
        EXPECT_FALSE(j["outPort"].contains("zkid"));
    }
    EXPECT_EQ(junctions[0]["zkid"], 3); // chart 1, root
    EXPECT_EQ(junctions[1]["zkid"], 4);
}

TEST_F(JunctionsTransitionsTest, NestedStatesKeepTheirOwn)
{
    const Json top = topState(R"(chart Top {
        exclusive S { junctions { J; } atomic A; atomic B; transitions { A -> B; } }
    })");
    // The blocks inside S must not move up to the chart, which has none of its own and so lacks
    // both keys.
    EXPECT_FALSE(top.contains("junctions"));
    EXPECT_FALSE(top.contains("transitions"));
    EXPECT_EQ(top["containers"][0]["junctions"].size(), 1u);
    EXPECT_EQ(top["containers"][0]["transitions"].size(), 1u);
}

TEST_F(JunctionsTransitionsTest, PropertyTexts)
{
    // The conversion to an unsigned number accepts a minus sign and wraps around, so "-1" becomes
    // 2^32 - 1. For a flag, "+0" is a valid way to write false.
    EXPECT_EQ(transitions(R"(transitions { A -> B { executionOrder: "-1"; isVariant: "+0"; } })")[0]["executionOrder"],
              4294967295u);
    // 4294967296 is 2^32, one more than 32 bits can hold. Flags convert from 0 and 1 but not from
    // 2 or from words, and unlike the number above, a flag rejects "-1".
    for (const std::string block : {
             R"(transitions { A -> B { executionOrder: x; } })",
             R"(transitions { A -> B { executionOrder: 4294967296; } })",
             R"(transitions { A -> B { isVariant: 2; } })",
             R"(transitions { A -> B { isVariant: true; } })",
             R"(junctions { J { history: yes; } })",
             R"(junctions { J { history: "-1"; } })",
         })
        EXPECT_THROW(transitions(block), boost::bad_lexical_cast) << block;
}

// The transition end pass finds each transition's node by id.
class TransitionNodesTest : public ::testing::Test {
protected:
    // The order matters: the tree must have parsed before its parents can be linked, and both come
    // before a test makes its context. ASSERT_TRUE leaves SetUp at once, so an empty result is not
    // dereferenced.
    void SetUp() override
    {
        TK::il::ast::newNodeId(true);
        parsed = TK::il::parser::parseChartText(R"(chart Top {
            atomic A; atomic B;
            transitions { A -> B "one"; B -> A "two"; }
            transitions { A -> A "unbuilt"; }
            exclusive S { atomic C; transitions { C -> C "inner"; } }
        })");
        ASSERT_TRUE(parsed);
        TK::il::ast::linkParents(*parsed);
    }

    // Valid only after SetUp has succeeded, because it dereferences the optional without a check.
    const TK::il::ast::StateNode& root() const { return parsed->get().root.get(); }

    qm::zero::Model model = qm::zero::Model::create();
    // Holds the nodes that the id map of a context points to.
    boost::optional<TK::il::ast::ChartHandle> parsed;
};

TEST_F(TransitionNodesTest, EveryBuiltTransitionIsEntered)
{
    // No build call follows: making the context is enough to fill the map.
    TK::il::ChartBuildContext context(model, &*parsed);
    std::vector<std::string> labels;
    for (const auto& [id, handle] : context.transitionNodesById) {
        EXPECT_EQ(handle->get().id, id);
        labels.push_back(handle->get().label);
    }
    // The map is read by ascending id, which here is the order of the text. "unbuilt" is missing
    // because it stands in a second block of the same state, while "inner" is in the first block
    // of S.
    EXPECT_EQ(labels, (std::vector<std::string>{"one", "two", "inner"}));
}

TEST_F(TransitionNodesTest, FirstEntryOfAnIdWins)
{
    TK::il::ChartBuildContext context(model, &*parsed);
    // Children 0 and 1 are the states A and B, so 2 is the first transition block. The reference
    // keeps the address of the node in the tree, which is compared below.
    const auto& first = boost::get<TK::il::ast::TransitionList>(root().children[2]).front();
    TK::il::ast::TransitionHandle twin;
    // The twin is a node outside the tree with the id of "one", so building it brings a second
    // node for an id already in the map.
    twin.get().id = first.get().id;
    twin.get().label = "twin";
    const auto builder = TK::il::buildTransition(context, TK::ir::TransitionAdapter<void>(twin));
    ASSERT_TRUE(builder);
    EXPECT_EQ(context.transitionNodesById.at(first.get().id), &first);
    // Still "one", "two" and "inner": the twin added no entry.
    EXPECT_EQ(context.transitionNodesById.size(), 3u);
}

} // namespace
