/*
 * Builds charts from text or from hand-made trees and checks in the JSON dump which port a
 * transition end gets, how named ports are shared and paired, and which failure is thrown. The
 * text tests mostly flatten the dump into a map from ref to object, so an expectation such as
 * "#3.out[0]" can be compared or looked up directly. The tree tests first append their blocks to
 * the fixture's root and then call build. Many expected refs hold literal node ids, so adding or
 * moving an element in such a chart means recounting them.
 */
#include "ir/transition_ends.hpp"

#include "ast/link_parents.hpp"
#include "ast/node_id.hpp"
#include "ir_fixture.hpp"
#include "parser/parse_chart_text.hpp"
#include "tree_fixture.hpp"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ir_fixture::Json;

class TransitionEndsTest : public ir_fixture::IrFromText {
protected:
    // Every object of the dump, by ref.
    static void index(const Json& node, std::map<std::string, Json>& byRef)
    {
        // The object is stored under its own ref. A plain string that refers to it, such as the
        // value of srcPort, is not an object and adds no entry.
        if (node.is_object() && node.contains("ref"))
            byRef[node["ref"].get<std::string>()] = node;
        // The walk goes on below an object that has a ref, because ports and child states are
        // nested in their state. Scalars end the recursion.
        if (node.is_structured())
            for (const auto& item : node)
                index(item, byRef);
    }

    std::map<std::string, Json> objects(const std::string& text)
    {
        // The map holds copies of the objects, so it does not depend on the dump staying alive. A
        // nested object is present twice: inside its parent's copy and under its own ref.
        std::map<std::string, Json> byRef;
        index(dump(text), byRef);
        return byRef;
    }

    // A chart whose ids are fixed whatever its transitions say: A 3, B 4,
    // junctions J 5 and K 6, the first transition 8 with its source end 9 and
    // destination end 10.
    static std::string layout(const std::string& transitions)
    {
        // The transitions stand last, so whatever is put there cannot shift the ids of the states
        // and junctions before them.
        return "chart Top { atomic A; atomic B; junctions { J; K; } transitions { " + transitions + " } }";
    }

    // The message of the UnresolvedTransitionEnd that building the text throws.
    std::string unresolved(const std::string& text)
    {
        // An exception of another type is not caught and fails the test by itself. The fixed text
        // returned when nothing is thrown differs from the expected messages, so the comparison
        // fails readably.
        try {
            build(text);
        } catch (const TK::il::UnresolvedTransitionEnd& e) {
            return e.what();
        }
        return "no exception";
    }
};

// One row of the port table: the transition text goes into layout(), and both expected values are
// compared with the dump. They are Json rather than strings so that a row can expect null.
struct EndCase {
    const char* transition;
    Json source;      // ref of the port, null for none
    Json destination;
};

TEST_F(TransitionEndsTest, EachWrittenEndGivesItsPort)
{
    // Index 0 is the default port of a kind and a label leads to index 1. An unlabelled exit end
    // is treated as a plain destination: "B:exit" gives in[0], while "B:exit:q" gives exit[1].
    // During and reentry have a single port without an index, and with a label they give none.
    const std::vector<EndCase> cases = {
        {"A -> B;", "#3.out[0]", "#4.in[0]"},
        {"A:out -> B:in;", "#3.out[0]", "#4.in[0]"},
        {"A -> B:exit;", "#3.out[0]", "#4.in[0]"},
        {"A -> B:reentry;", "#3.out[0]", "#4.reentry"},
        {"A:during -> B;", "#3.during", "#4.in[0]"},
        // A default entry starts at the transition's own container; its path is not looked at.
        {":entry -> B;", "#0.entry[0]", "#4.in[0]"},
        {"A:entry -> B;", "#0.entry[0]", "#4.in[0]"},
        {"Nowhere:entry -> B;", "#0.entry[0]", "#4.in[0]"},
        // An empty path names the owning state.
        {":during -> :in;", "#0.during", "#0.in[0]"},
        {"@J -> @K;", "#5.out", "#6.in"},
        {"J:junction_out -> K:junction_in;", "#5.out", "#6.in"},
        {"J:junction_out:x -> K:junction_in:y;", "#5.out", "#6.in"},
        {"A:out:p -> B:in:q;", "#3.out[1]", "#4.in[1]"},
        {"A:entry:p -> B:exit:q;", "#3.entry[1]", "#4.exit[1]"},
        {"A:during:p -> B:reentry:q;", nullptr, nullptr},
    };
    for (const EndCase& c : cases) {
        auto byRef = objects(layout(c.transition));
        // at() throws if the transition has another id than 8, so a shift in the numbering shows
        // up here and not as a wrong port.
        Json& transition = byRef.at("#8");
        EXPECT_EQ(transition["srcPort"], c.source) << c.transition;
        EXPECT_EQ(transition["dstPort"], c.destination) << c.transition;
    }
}

// The transition is 8, so its source end 9 becomes the id of entry port p and its destination end
// 10 that of exit port q. Both stand at index 1, after the default port. Ports declared in a port
// block differ in that they do appear in the object map.
TEST_F(TransitionEndsTest, NamedPortsCarryTheirEndsIdAndLabelAndStayOutOfTheObjectMap)
{
    auto byRef = objects(layout("A:entry:p -> B:exit:q;"));
    EXPECT_EQ(byRef.at("#3.entry[1]")["zkid"], 9);
    EXPECT_EQ(byRef.at("#3.entry[1]")["label"], "p");
    EXPECT_EQ(byRef.at("#3.entry[1]")["hasDbObject"], true);
    EXPECT_EQ(byRef.at("#3.entry[1]")["chartLink"], true);
    EXPECT_EQ(byRef.at("#4.exit[1]")["zkid"], 10);
    EXPECT_EQ(byRef.at("#4.exit[1]")["label"], "q");
    const Json& map = byRef.at("chart")["objectMap"];
    EXPECT_FALSE(map.contains("9"));
    EXPECT_FALSE(map.contains("10"));
}

TEST_F(TransitionEndsTest, EndsNamingOnePortShareItTheFirstMetGivesItsId)
{
    // The top virtual state's transitions come before those of its children,
    // although the inner transition comes first in the text. Ids: A 3, B 4,
    // S 5, the inner transition 6 to 8, the outer one 12 to 14.
    auto byRef = objects(R"(chart Top {
        atomic A; atomic B;
        exclusive S { transitions { A -> B:in:q "inner"; } }
        transitions { A -> B:in:q "outer"; }
    })");
    // The outer transition is handled first and its destination end 14 creates port q. The inner
    // one, whose destination end is 8, then finds q on B and reuses it. In text order the id would
    // have been 8.
    EXPECT_EQ(byRef.at("#4.in[1]")["zkid"], 14);
    EXPECT_EQ(byRef.count("#4.in[2]"), 0u);
    EXPECT_EQ(byRef.at("#6")["dstPort"], "#4.in[1]");
    EXPECT_EQ(byRef.at("#12")["dstPort"], "#4.in[1]");
}

// The refs and keys expected for one pair of ports with the same label on one state. The link is
// set in one direction, so creation order decides which of the two ports carries it.
struct PairingCase {
    const char* transitions;
    const char* first;  // the port created first: stays unpaired
    const char* second; // created later, paired with the first through `link`
    const char* link;
    const char* twinLink; // the first port's own link, which stays unset
};

// In the first row the destination exit[1] exists when out[1] is created, so out[1] gets exitPort
// and exit[1] gets nothing. In the third row out[1] comes from the first transition, so exit[1],
// made by the second, carries outPort instead.
TEST_F(TransitionEndsTest, ACreatedPortIsPairedWithItsTwinMadeBefore)
{
    // In one transition the destination comes first.
    const std::vector<PairingCase> cases = {
        {"A:out:p -> A:exit:p;", "#3.exit[1]", "#3.out[1]", "exitPort", "outPort"},
        {"A:entry:p -> A:in:p;", "#3.in[1]", "#3.entry[1]", "inPort", "entryPort"},
        {"A:out:p -> B; B -> A:exit:p;", "#3.out[1]", "#3.exit[1]", "outPort", "exitPort"},
        {"A:entry:p -> B; B -> A:in:p;", "#3.entry[1]", "#3.in[1]", "entryPort", "inPort"},
    };
    for (const PairingCase& c : cases) {
        auto byRef = objects(layout(c.transitions));
        EXPECT_EQ(byRef.at(c.second)[c.link], c.first) << c.transitions;
        EXPECT_FALSE(byRef.at(c.first).contains(c.twinLink)) << c.transitions;
    }
}

// The search starts in the state that owns the transition and moves outward, trying the whole path
// at each level. Matching the first name is not enough to stop it, otherwise B.C would fail at S's
// B instead of reaching C in Top's B.
TEST_F(TransitionEndsTest, TheInnermostStateFromWhichThePathResolvesWins)
{
    // S's own A, not Top's. Ids: A 3, S 4, S's A 5.
    auto inner = objects("chart Top { atomic A; exclusive S { atomic A; transitions { A -> A; } } }");
    EXPECT_EQ(inner.at("#6")["srcPort"], "#5.out[0]");
    EXPECT_EQ(inner.at("#6")["dstPort"], "#5.in[0]");

    // B.C descends into S's B, which has no C, so it resolves from Top; B alone
    // is S's B. Ids: B 3, C 4, S 6, S's B 7, the transition 8.
    auto outward = objects(R"(chart Top {
        exclusive B { atomic C; }
        exclusive S { exclusive B; transitions { B.C -> B; } }
    })");
    EXPECT_EQ(outward.at("#8")["srcPort"], "#4.out[0]");
    EXPECT_EQ(outward.at("#8")["dstPort"], "#7.in[0]");
}

TEST_F(TransitionEndsTest, AJunctionThatWasNotBuiltGivesNoPort)
{
    // K lies in the second junction block: found by the lookup, never built.
    auto byRef = objects(R"(chart Top { atomic A; junctions { J; } junctions { K; }
        transitions { @K -> A "from"; A -> @K "to"; } })");
    // Collected by label, so the test need not count ids around the second junction block. The
    // empty defaults cover objects of the dump that have no class or label.
    std::map<std::string, Json> byLabel;
    for (const auto& [ref, object] : byRef)
        if (object.value("class", "") == "Transition")
            byLabel[object.value("label", "")] = object;
    // The lookup succeeds, so no exception is thrown, and the end is left without a port. The
    // other end of the same transition still gets its own.
    EXPECT_EQ(byLabel.at("from")["srcPort"], nullptr);
    EXPECT_EQ(byLabel.at("from")["dstPort"], "#3.in[0]");
    EXPECT_EQ(byLabel.at("to")["dstPort"], nullptr);
}

TEST_F(TransitionEndsTest, AnUnresolvableEndNamesItsSidePathAndState)
{
    // A caller that catches std::runtime_error also receives this failure.
    static_assert(std::is_base_of_v<std::runtime_error, TK::il::UnresolvedTransitionEnd>);
    // Pairs of chart text and exact message. Whether a state or a junction is sought follows from
    // the end's notation: "@" or a junction kind asks for a junction, and the "@" itself is not
    // repeated in the message. In the "A.J" row the path leads into A, which has no junction,
    // although Top has a J.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"chart Top { exclusive B; atomic A; transitions { A -> B.X; } }",
         R"(destination "B.X" of a transition in state "Top" names no reachable state)"},
        {"chart Top { atomic A; exclusive S { transitions { Nope -> A; } } }",
         R"(source "Nope" of a transition in state "S" names no reachable state)"},
        // The destination is looked at first.
        {"chart Top { atomic A; transitions { Nope -> Nada; } }",
         R"(destination "Nada" of a transition in state "Top" names no reachable state)"},
        // Names are looked up among children, never compared with the state itself.
        {"chart Top { atomic A; transitions { Top -> A; } }",
         R"(source "Top" of a transition in state "Top" names no reachable state)"},
        {"chart Top { atomic A; transitions { @Nope -> A; } }",
         R"(source "Nope" of a transition in state "Top" names no reachable junction)"},
        {"chart Top { atomic A; junctions { J; } transitions { A -> @A.J; } }",
         R"(destination "A.J" of a transition in state "Top" names no reachable junction)"},
        {"chart Top { atomic A; junctions { J; } transitions { :junction_out -> A; } }",
         R"(source with an empty path of a transition in state "Top" names no reachable junction)"},
        // A junction's name is no state's.
        {"chart Top { atomic A; junctions { J; } transitions { A -> J; } }",
         R"(destination "J" of a transition in state "Top" names no reachable state)"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(unresolved(text), message) << text;
}

// The model is shared by both builds, so whatever the failing one has added must be gone and the
// earlier chart must be untouched.
TEST_F(TransitionEndsTest, AFailedCallLeavesTheModelAsItWas)
{
    const TK::ir::Context earlier = build(layout("A:out:p -> B;"));
    // Taken before the failing call. Comparing dumps catches a changed object, such as an extra
    // port or link, which the element count alone could miss.
    const Json earlierDump = TK::ir::toJson(earlier);
    const auto elements = model.getElementCount();
    // The first transition creates a named port before the second one fails.
    EXPECT_THROW(build(layout("A:out:p -> B:in:q; A -> Nope;")), TK::il::UnresolvedTransitionEnd);
    EXPECT_EQ(model.getElementCount(), elements);
    EXPECT_EQ(TK::ir::toJson(earlier), earlierDump);
}

TEST_F(TransitionEndsTest, BuilderFailuresComeBeforeAnUnresolvableEnd)
{
    // Each text has two faults, a value that does not convert and a destination Nope that does not
    // exist. The exception type tells which was met first. The value 2 is a number and is still
    // expected to be refused for isPlantModel.
    for (const std::string text : {
             "chart Top { atomic A; transitions { A -> Nope { executionOrder: x; } } }",
             "chart Top { properties { timeResolution: x; } atomic A; transitions { A -> Nope; } }",
             "chart Top { properties { isPlantModel: 2; } atomic A; transitions { A -> Nope; } }",
         }) {
        EXPECT_THROW(build(text), boost::bad_lexical_cast) << text;
        // The count stays at zero through the loop, so no failed build leaves elements behind for
        // the next one.
        EXPECT_EQ(model.getElementCount(), 0u) << text;
    }
}

// The steps are done by hand here because the table of transition nodes has to be emptied after
// the context is constructed and before buildContext uses it.
TEST_F(TransitionEndsTest, ATransitionWithoutItsNodeIsOutOfRange)
{
    TK::il::ast::newNodeId(true);
    auto tree = TK::il::parser::parseChartText("chart Top { atomic A; transitions { A -> A; } }");
    TK::il::ast::linkParents(*tree);
    TK::il::ChartBuildContext context(model, &*tree);
    context.transitionNodesById.clear();
    // Written out instead of EXPECT_THROW so that the text can be compared too. The expected
    // wording is that of libstdc++ for std::map::at; other standard libraries phrase it
    // differently.
    try {
        TK::il::buildContext(context);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "map::at");
    }
}

TEST_F(TransitionEndsTest, CrowdedStatesResolveAndShareAsSparseOnesDo)
{
    // More child states, junctions and ports of one kind than are looked
    // through one by one.
    const int n = 20;
    // Two states of the same name: the last transition checks that the first of them is chosen
    // even among many siblings.
    std::string text = "chart Top { atomic Dup; atomic Dup; ";
    for (int i = 0; i < n; ++i)
        text += "atomic S" + std::to_string(i) + "; ";
    text += "junctions { ";
    for (int i = 0; i < n; ++i)
        text += "J" + std::to_string(i) + "; ";
    text += "} transitions { ";
    // These transitions create the named ports: out[1] to out[20] on S0 and in[1] to in[20] on S1.
    // The labels a0, a1 and so on identify them in the dump later.
    for (int i = 0; i < n; ++i) {
        const std::string p = std::to_string(i);
        text += "S0:out:p" + p + " -> S1:in:p" + p + " \"a" + p + "\"; ";
    }
    // The b transitions must reuse the out ports made above. The c transitions create exit ports
    // with the same labels, which are then paired with those out ports. The d transitions form a
    // ring through the junctions, with J19 leading back to J0.
    for (int i = 0; i < n; ++i) {
        const std::string p = std::to_string(i);
        text += "S0:out:p" + p + " -> S2 \"b" + p + "\"; S2 -> S0:exit:p" + p + " \"c" + p + "\"; ";
        text += "@J" + p + " -> @J" + std::to_string((i + 1) % n) + " \"d" + p + "\"; ";
    }
    text += "Dup -> S3 \"e\"; } }";

    const auto byRef = objects(text);
    std::map<std::string, std::string> stateRef; // the first state of each name
    std::vector<std::string> junctionRefs;       // in document order
    std::map<std::string, Json> byLabel;
    // Skips the "#" and reads the digits after it, so "#12" gives 12. std::stoul stops at the
    // first character that is not a digit.
    const auto zkidOf = [](const std::string& ref) { return std::stoul(ref.substr(1)); };
    // The map is ordered by ref as text, where "#10" comes before "#9". Document order therefore
    // has to be restored from the numeric ids, both for the states and for the junctions.
    for (const auto& [ref, object] : byRef) {
        const std::string kind = object.value("class", "");
        if (kind == "AtomicSubchart") {
            // For a repeated name the entry with the lowest id is kept, which is the state that
            // comes first in the text.
            const auto [known, fresh] = stateRef.emplace(object["name"].get<std::string>(), ref);
            if (!fresh && zkidOf(ref) < zkidOf(known->second))
                known->second = ref;
        }
        if (kind == "Junction")
            junctionRefs.push_back(ref);
        if (kind == "Transition")
            byLabel[object["label"].get<std::string>()] = object;
    }
    // junctionRefs[i] stands for Ji in the checks below, which holds only once the refs are in
    // numeric order.
    std::sort(junctionRefs.begin(), junctionRefs.end(),
              [&](const std::string& a, const std::string& b) { return zkidOf(a) < zkidOf(b); });
    // A fatal check, because the loop below indexes the vector up to n - 1.
    ASSERT_EQ(junctionRefs.size(), static_cast<std::size_t>(n));
    const std::string s0 = stateRef.at("S0");
    const std::string s1 = stateRef.at("S1");
    const std::string s2 = stateRef.at("S2");
    for (int i = 0; i < n; ++i) {
        const std::string p = std::to_string(i);
        // Shifted by one because index 0 is the default port: label p0 is at [1] and p19 at [20].
        const std::string port = "[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(byLabel.at("a" + p)["srcPort"], s0 + ".out" + port) << p;
        EXPECT_EQ(byLabel.at("a" + p)["dstPort"], s1 + ".in" + port) << p;
        EXPECT_EQ(byLabel.at("b" + p)["srcPort"], s0 + ".out" + port) << p;
        EXPECT_EQ(byLabel.at("c" + p)["dstPort"], s0 + ".exit" + port) << p;
        EXPECT_EQ(byRef.at(s0 + ".exit" + port)["outPort"], s0 + ".out" + port) << p;
        EXPECT_EQ(byLabel.at("d" + p)["srcPort"], junctionRefs[i] + ".out") << p;
        EXPECT_EQ(byLabel.at("d" + p)["dstPort"], junctionRefs[(i + 1) % n] + ".in") << p;
    }
    // With 20 labels the last out port is out[20]. An out[21] would mean that a b transition had
    // made a second port for a known label.
    EXPECT_EQ(byRef.count(s0 + ".out[" + std::to_string(n + 1) + "]"), 0u);
    EXPECT_EQ(byLabel.at("e")["srcPort"], stateRef.at("Dup") + ".out[0]");
    EXPECT_EQ(byLabel.at("e")["dstPort"], stateRef.at("S3") + ".in[0]");
}

using PortBlockTest = ir_fixture::IrFromTree;

// With the defaults at index 0, the out ports named x are out[1] with id 104 and out[2] with id
// 105. The exit port x has both as twins and must be linked to the later one, out[2].
TEST_F(PortBlockTest, NamedPortsArePairedByLabelTheLastTwinWinsDefaultsExcepted)
{
    using Kind = TK::il::ast::PortNode;
    TK::il::ast::PortList block;
    tree_fixture::addPort(block, Kind::in, "a", 101);
    tree_fixture::addPort(block, Kind::entry, "a", 102);
    tree_fixture::addPort(block, Kind::exit, "x", 103);
    tree_fixture::addPort(block, Kind::out, "x", 104);
    tree_fixture::addPort(block, Kind::during, "x", 105); // an out port too, after those of kind out
    tree_fixture::addPort(block, Kind::in, "b", 106);
    root->children.push_back(block);
    Json chartDump = build();
    Json& top = chartDump["topVirtualState"];

    EXPECT_EQ(top["inPorts"][1]["entryPort"], "#0.entry[1]");
    EXPECT_FALSE(top["inPorts"][2].contains("entryPort")); // b has no twin
    EXPECT_EQ(top["outPorts"][2]["zkid"], 105);
    EXPECT_EQ(top["exitPorts"][1]["outPort"], "#0.out[2]");
    // The entry and out ports are not linked back, and the defaults not at all.
    EXPECT_FALSE(top["entryPorts"][1].contains("inPort"));
    EXPECT_FALSE(top["outPorts"][1].contains("exitPort"));
    EXPECT_FALSE(top["inPorts"][0].contains("entryPort"));
    EXPECT_FALSE(top["exitPorts"][0].contains("outPort"));
    // Ports that come from a port block are registered under their node ids, unlike those created
    // for a transition end.
    for (const char* key : {"101", "102", "103", "104", "105", "106"})
        EXPECT_TRUE(chartDump["objectMap"].contains(key)) << key;
}

// Each label has one port of every kind used, so exit ports have two twins as in the small case.
// Twenty of kind out fill out[1] to out[20] and twenty of kind during follow as out[21] to
// out[40].
TEST_F(PortBlockTest, CrowdedBlocksArePairedAsSmallOnesTheLastTwinWins)
{
    using Kind = TK::il::ast::PortNode;
    const int n = 20;
    TK::il::ast::PortList block;
    TK::il::ast::NodeId id = 100;
    for (int i = 0; i < n; ++i) {
        const std::string label = "p" + std::to_string(i);
        tree_fixture::addPort(block, Kind::in, label, ++id);
        tree_fixture::addPort(block, Kind::entry, label, ++id);
        tree_fixture::addPort(block, Kind::exit, label, ++id);
        tree_fixture::addPort(block, Kind::out, label, ++id);
        tree_fixture::addPort(block, Kind::during, label, ++id); // out ports too, after those of kind out
    }
    root->children.push_back(block);
    Json chartDump = build();
    Json& top = chartDump["topVirtualState"];

    // Labels sort as text: p0, p1, p10, ..., p19, p2, ...; each collection in the same order.
    for (int i = 1; i <= n; ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        EXPECT_EQ(top["inPorts"][i]["entryPort"], "#0.entry" + at) << i;
        // For i = 1 the label is p0 and the last twin of exit[1] is out[21], not out[1].
        EXPECT_EQ(top["exitPorts"][i]["outPort"], "#0.out[" + std::to_string(n + i) + "]") << i;
    }
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
struct EndLabelCase {
    const char* name;
    int crowd; // named out ports made on the state before the two ends
};

class EndLabelTest : public ir_fixture::IrFromTree, public ::testing::WithParamInterface<EndLabelCase> {};

// The same check runs with few and with many ports on the state, since both ways of finding a port
// must treat labels as equal by their UTF-16 form.
TEST_P(EndLabelTest, LabelsOfOneUtf16FormNameOnePort)
{
    tree_fixture::addState(*root, "A");
    TK::il::ast::TransitionList transitions;
    // Adds a transition from A to itself whose source asks for an out port with the given label.
    // The references into the list are used only within this call, before another addition can
    // move its elements.
    const auto addEnd = [&](const std::string& label) {
        auto& transition = tree_fixture::addTransition(transitions, {"A"}, {"A"}).get();
        transition.source.get().kind = TK::il::ast::PortNode::out;
        transition.source.get().label = label;
        transition.destination.get().kind = TK::il::ast::PortNode::in;
        transition.destination.get().label = "default";
    };
    for (int i = 0; i < GetParam().crowd; ++i)
        addEnd("c" + std::to_string(i));
    // Both ill-formed, so both are one U+FFFD in UTF-16.
    addEnd("\xC0");
    // The two labels differ as bytes, so a comparison of the raw strings would create two ports.
    addEnd("\xFF");
    root->children.push_back(transitions);

    Json chartDump = build();
    const Json& built = chartDump["topVirtualState"]["transitions"];
    // The crowd takes indices 0 to crowd - 1, so this is the first of the two ill-formed ends and
    // the next index is the second.
    const auto last = static_cast<std::size_t>(GetParam().crowd);
    EXPECT_EQ(built[last]["srcPort"], built[last + 1]["srcPort"]);
    // The default port, the crowd and one shared port: with a crowd of 2 that makes 4. Two
    // separate ports for the ill-formed labels would make 5.
    EXPECT_EQ(chartDump["topVirtualState"]["containers"][0]["outPorts"].size(), last + 2);
}

INSTANTIATE_TEST_SUITE_P(Collections, EndLabelTest,
                         ::testing::Values(EndLabelCase{"searched", 2}, EndLabelCase{"tabled", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// No state is called Nowhere, so resolving either path would throw. The test passes only if the
// ids 104 and 101 lead straight to the ports of the block.
TEST_F(PortBlockTest, AnEndWhosePortIsRegisteredUnderItsIdUsesItWithoutResolving)
{
    using Kind = TK::il::ast::PortNode;
    TK::il::ast::PortList block;
    tree_fixture::addPort(block, Kind::in, "a", 101);
    tree_fixture::addPort(block, Kind::out, "x", 104);
    root->children.push_back(block);
    TK::il::ast::TransitionList transitions;
    auto& transition = tree_fixture::addTransition(transitions, {"Nowhere"}, {"Nowhere"}).get();
    auto& source = transition.source.get();
    source.kind = Kind::out;
    source.label = "x";
    // The same id as the out port x above; this match, not the path, selects the port.
    source.id = 104;
    auto& destination = transition.destination.get();
    destination.kind = Kind::in;
    destination.label = "a";
    destination.id = 101;
    root->children.push_back(transitions);

    Json chartDump = build();
    Json& built = chartDump["topVirtualState"]["transitions"][0];
    EXPECT_EQ(built["srcPort"], "#0.out[1]");
    EXPECT_EQ(built["dstPort"], "#0.in[1]");
}

} // namespace
