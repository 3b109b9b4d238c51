// Reading a text, writing its tree and reading that again gives the same
// tree, ids aside; and the second writing gives the same text.

#include "generator/generate.hpp"
#include "generator/random_chart.hpp"
#include "generator/tree_equality.hpp"
#include "generator/trees.hpp"
#include "parser/parse_chart_text.hpp"
#include "parser/parse_machine_text.hpp"
#include "parser/parse_support.hpp"
#include "vktk_il/parse_chart.hpp"

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include <boost/variant/get.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ast = TK::il::ast;
using generator_test::RandomChartText;
using generator_test::sameTree;
using generator_test::TreeDifference;
using parse_support::CerrCapture;

// Gives the whole content of a file as one string. A file that cannot be opened gives an empty
// string and no error here.
std::string readFile(const fs::path& path)
{
    // Binary mode keeps carriage returns on platforms that would otherwise turn line ends into
    // plain line feeds, so the reader meets the text as stored.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ties a reader to its writer, so that expectRoundTrip can be written once and take the format as
// its Kind parameter. An empty optional stands for a text that was not read or a tree that was not
// written.
struct Chart {
    static boost::optional<ast::ChartHandle> read(const std::string& text)
    {
        return TK::il::parser::parseChartText(text);
    }
    static boost::optional<std::string> write(const ast::ChartHandle& chart)
    {
        return TK::il::generator::generateChartText(chart);
    }
};

// Offers the same two static names as Chart, which is all that expectRoundTrip asks of a Kind.
struct Machine {
    static boost::optional<ast::MachineHandle> read(const std::string& text)
    {
        return TK::il::parser::parseMachineText(text);
    }
    static boost::optional<std::string> write(const ast::MachineHandle& machine)
    {
        return TK::il::generator::generateMachineText(machine);
    }
};

// Reads, writes, reads and writes again, comparing the trees after the second read and the texts
// after the second write. The ASSERT lines leave only this function, so a caller's loop carries on
// unless it asks HasFatalFailure itself.
template <typename Kind>
void expectRoundTrip(const std::string& text)
{
    SCOPED_TRACE(text);
    // Stands before the first read and lives to the end, so the last check covers both reads and
    // both writes.
    CerrCapture capture;
    const auto first = Kind::read(text);
    ASSERT_TRUE(first) << capture.text();

    // Taken between the read and the write: a node made while writing would move the counter.
    const ast::NodeId before = ast::nodeIdCounter;
    const auto written = Kind::write(*first);
    ASSERT_TRUE(written);
    // Every handle of a parsed tree is filled.
    EXPECT_EQ(ast::nodeIdCounter, before);

    // From here on a failure shows the written text beside the original, which tells a writing
    // error from a reading error.
    SCOPED_TRACE("written as:\n" + *written);
    const auto second = Kind::read(*written);
    ASSERT_TRUE(second) << capture.text();
    EXPECT_TRUE(sameTree(*first, *second));
    // Both sides are optionals, so a second write that fails compares unequal to the first text
    // instead of being dereferenced.
    EXPECT_EQ(Kind::write(*second), written);
    // A read can succeed and still print a complaint; that counts as a failure too.
    EXPECT_EQ(capture.text(), "");
}

// The property below is only as good as this comparison.
TEST(TreeDifference, NamesTheFirstFieldThatDiffers)
{
    using namespace generator_test;
    // The handle is const but get() gives a node that can be changed, which lets each row below
    // alter a tree through a const reference.
    const auto root = [](const ChartHandle& c) -> StateNode& { return c.get().root.get(); };
    // The index follows the order of blocks in workedExample: 0 symbol scope, 1 properties, 2
    // junctions, 3 transitions, 4 state A, 5 state B. A wrong index throws from at(), and a wrong
    // kind throws from boost::get.
    const auto block = [&](const ChartHandle& c, std::size_t i) -> auto& { return root(c).children.at(i); };
    const auto scopeAt = [&](const ChartHandle& c) -> SymbolScopeNode& {
        return boost::get<SymbolScopeHandle>(block(c, 0)).get();
    };
    const auto transitionAt = [&](const ChartHandle& c, std::size_t i) -> TK::il::ast::TransitionNode& {
        return boost::get<TransitionList>(block(c, 3)).at(i).get();
    };
    // Each row makes one change and gives the exact report expected. Enum values and variant kinds
    // are reported as numbers, so reordering those enums or the types in Child changes the
    // expected strings: putting a JunctionList where a PropertyList stood reads as kind "4" vs
    // "2".
    const struct {
        std::function<void(const ChartHandle&)> change;
        std::string found;
    } rows[] = {
        {[&](const ChartHandle& c) { root(c).name = "Other"; }, "root.name: \"Chart\" vs \"Other\""},
        {[&](const ChartHandle& c) { root(c).type = StateNode::box; }, "root.type: \"3\" vs \"2\""},
        {[&](const ChartHandle& c) { root(c).children.pop_back(); }, "root.children size: \"6\" vs \"5\""},
        {[&](const ChartHandle& c) { block(c, 1) = JunctionList{junction("k")}; },
         "root.children[1] kind: \"4\" vs \"2\""},
        {[&](const ChartHandle& c) { scopeAt(c).scope = SymbolScopeNode::inputs; },
         "root.children[0].scope: \"1\" vs \"0\""},
        {[&](const ChartHandle& c) { scopeAt(c).symbols[1].get().kind = SymbolNode::message; },
         "root.children[0].symbols[1].kind: \"1\" vs \"2\""},
        {[&](const ChartHandle& c) { boost::get<PropertyList>(block(c, 1))[0].get().value = "w"; },
         "root.children[1][0].value: \"v\" vs \"w\""},
        {[&](const ChartHandle& c) { boost::get<JunctionList>(block(c, 2))[0].get().name = "K"; },
         "root.children[2][0].name: \"J\" vs \"K\""},
        {[&](const ChartHandle& c) { transitionAt(c, 0).label = "stop"; },
         "root.children[3][0].label: \"go\" vs \"stop\""},
        {[&](const ChartHandle& c) { transitionAt(c, 0).source.get().label = "x"; },
         "root.children[3][0].source.label: \"default\" vs \"x\""},
        {[&](const ChartHandle& c) { transitionAt(c, 1).destination.get().path = {"B", "C"}; },
         "root.children[3][1].destination.path size: \"1\" vs \"2\""},
        {[&](const ChartHandle& c) { transitionAt(c, 1).properties[0].get().name = "n"; },
         "root.children[3][1].properties[0].name: \"k\" vs \"n\""},
        // Ids and back links are not compared.
        {[&](const ChartHandle& c) {
             root(c).id = 0;
             root(c).chart = &c.get();
             transitionAt(c, 0).source.get().id = 99;
             transitionAt(c, 0).owner = &c.get().root;
         },
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.found);
        // Each row starts from a new tree, since the change is written into its nodes and would
        // otherwise carry over to the next row.
        const auto changed = workedExample();
        row.change(changed);
        EXPECT_EQ(TreeDifference::between(workedExample(), changed), row.found);
    }
}

// Takes each .chart file in the examples directory through the round trip. A fatal failure in one
// file ends only that file's check, and the loop goes on to the next.
TEST(RoundTrip, BundledExamples)
{
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VKTK_IL_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".chart")
            continue;
        ++seen;
        expectRoundTrip<Chart>(readFile(entry.path()));
    }
    // Without a lower bound the test would pass on a directory with no charts in it.
    EXPECT_GE(seen, 3);
}

TEST(RoundTrip, TestTexts)
{
    expectRoundTrip<Chart>(readFile(fs::path(VKTK_IL_TEST_DATA) / "parser" / "worked_example.chart"));
    expectRoundTrip<Machine>(readFile(fs::path(VKTK_IL_TEST_DATA) / "tools" / "two_charts.machine"));
}

// Trees built by hand with what the reader never makes but the text can say:
// values that are not plain tokens, the empty one included; labels with
// double quotes and backslashes, also at their end; port labels on every kind.
TEST(RoundTrip, ValuesLabelsAndPortLabelsBuiltByHand)
{
    using namespace generator_test;
    // The same list is used below as a block, on a symbol and on a junction, so each of these
    // places has to write all of the values.
    PropertyList values;
    for (const char* value : {"", " ", "-", "--1", "1e-5", "a\\b", "\\", "\"", "\"\\\"", "[1 2; 3 4]", "x;y}",
                              "// /* */", "plain", "-5", "_x.y"})
        values.push_back(property("p", value));
    TransitionList transitions;
    // These are C++ escapes: the first label is a single backslash, and the last is a backslash
    // followed by the letter n, which must not come back as a line feed.
    for (const char* label : {"\\", "a\\b\\", "\"", "say \"hi\"", "go [x > 1] // /* */", "\\n"})
        transitions.push_back(transition(port({"A"}, PortNode::out), port({"B"}, PortNode::in), label));
    // The two arrays are paired by index, so out goes with in, entry with exit, during with
    // reentry, and junction_out with junction_in.
    const PortNode::Kind sources[] = {PortNode::out, PortNode::entry, PortNode::during, PortNode::junction_out};
    const PortNode::Kind destinations[] = {PortNode::in, PortNode::exit, PortNode::reentry, PortNode::junction_in};
    // Each round adds two transitions, so that every kind appears once with a path and once
    // without. For i = 0 the first runs from A, B with label x0 to a port with no path labelled
    // _y, and the second from a port with no path to C labelled z.
    for (int i = 0; i < 4; ++i) {
        transitions.push_back(transition(port({"A", "B"}, sources[i], "x" + std::to_string(i)),
                                         port({}, destinations[i], "_y"), "", {property("q", "")}));
        transitions.push_back(transition(port({}, sources[i], "default"), port({"C"}, destinations[i], "z")));
    }
    const auto tree = chart(state(StateNode::exclusive, "Top",
                                  {values, transitions,
                                   scope(SymbolScopeNode::inputs, {symbol(SymbolNode::data, "d", values)}),
                                   JunctionList{junction("J", values)}}));
    // expectRoundTrip starts from a text and so cannot be used here; the tree built by hand is
    // itself what the read must give back.
    const auto written = TK::il::generator::generateChartText(tree);
    ASSERT_TRUE(written);
    SCOPED_TRACE(*written);
    CerrCapture capture;
    const auto read = TK::il::parser::parseChartText(*written);
    ASSERT_TRUE(read) << capture.text();
    EXPECT_TRUE(sameTree(tree, *read));
}

// The generator recurses once per state as the reader does.
TEST(RoundTrip, StatesNestedToTheLimit)
{
    // The leaf is the last level, so the loop opens one state fewer than the limit. With a limit
    // of 4 the text is "chart S { S { S { atomic L;}}}": three open states, the leaf as the
    // fourth, and three closing braces.
    std::string text = "chart";
    for (std::size_t i = 1; i < TK::il::maxStateNesting; ++i)
        text += " S {";
    text += " atomic L;" + std::string(TK::il::maxStateNesting - 1, '}');
    expectRoundTrip<Chart>(text);
}

// Each text is a case of its own; the seeds make every failure repeatable.
TEST(RoundTrip, RandomCharts)
{
    // One generator serves both loops, so the features checked at the end are those of charts and
    // machines together.
    RandomChartText random(20240611);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("chart " + std::to_string(i));
        expectRoundTrip<Chart>(random.chart());
        // Stops at the first text that could not be read or written, which also skips the feature
        // check below. Failures of the EXPECT lines do not stop the loop.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        expectRoundTrip<Machine>(random.machine());
        if (::testing::Test::HasFatalFailure())
            return;
    }

    // The texts are worth as much as what they hold.
    std::vector<std::string> features = {
        "blank", "line feed", "tab", "carriage return line feed", "carriage return", "form feed and vertical tab",
        "block comment", "empty block comment", "block comment with stars", "line comment",
        "line comment ended by a carriage return", "line comment with an end marker",
        "line comment inside a block comment", "quoted value", "quoted value empty",
        "quoted value with a double quote", "quoted value with a backslash", "quoted value with another escape",
        "plain value", "label", "label empty", "label with a double quote", "label with a backslash",
        "label with another escape", "junction reference", "port label", "port without a path", "dotted path",
        "trailing text", "block junctions", "block transitions", "block properties"};
    // Keywords are recorded with a prefix, as in "keyword atomic", which keeps them apart from
    // features of other sorts.
    for (const char* word :
         {"atomic", "atomicbox", "box", "exclusive", "graphfcn", "corvixfcn", "parallel", "brindorfcn",
          "brindorstate", "truthtablefcn", "inputs", "locals", "outputs", "parameters", "data", "event", "message",
          "out", "entry", "during", "junction_out", "in", "exit", "reentry", "junction_in"})
        features.push_back(std::string("keyword ") + word);
    // The names have to match what the generator records letter for letter. A new seed or smaller
    // loop counts can leave a rare feature undrawn, and then this fails although every round trip
    // passed.
    for (const auto& feature : features)
        EXPECT_EQ(random.used().count(feature), 1u) << feature;
}

} // namespace
