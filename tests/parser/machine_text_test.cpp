/*
 * Tests reading a machine text directly, one level below the call that builds a model: the charts
 * come back unlinked, and ids run on from one chart and one call to the next. Errors inside the
 * braces go to the error stream, but two kinds reach the caller as exceptions: a block comment
 * left open after the machine and states nested too deep. Those tests capture the stream as well,
 * to show that nothing was printed.
 */
#include "machine_support.hpp"

#include "vktk_il/parse_chart.hpp"

#include <boost/spirit/home/qi/detail/expectation_failure.hpp>
#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using machine_support::dump;
using machine_support::parseMachine;
using parse_support::CerrCapture;
using TK::il::ast::nodeIdCounter;
namespace ast = TK::il::ast;

// Holds a symbol, a junction, a transition and a nested state, so each kind of link counted below
// could occur. The ids expected further down are counted from this text and shift if it gains or
// loses an element.
const std::string twoCharts = "machine {\n"
                              "chart A { locals { x; } junctions { J; } transitions { A -> J; } }\n"
                              "chart B { D { properties { p: 1; } } }\n"
                              "}\n";

// Counts the back links that are set anywhere in a state's subtree.
int linksIn(const ast::StateNode& state)
{
    int links = (state.chart != nullptr) + (state.parent != nullptr);
    for (const auto& child : state.children) {
        // The variant's index is read as the enum, so both must list the kinds in the same order;
        // otherwise boost::get would throw for the wrong type.
        switch (static_cast<ast::ChildIndex>(child.which())) {
        case ast::ChildIndex::symbolScope: {
            const auto& scope = boost::get<ast::SymbolScopeHandle>(child).get();
            links += scope.owner != nullptr;
            for (const auto& symbol : scope.symbols)
                links += symbol.get().scope != nullptr;
            break;
        }
        case ast::ChildIndex::state:
            links += linksIn(boost::get<ast::StateHandle>(child).get());
            break;
        case ast::ChildIndex::junctionBlock:
            for (const auto& junction : boost::get<ast::JunctionList>(child))
                links += junction.get().owner != nullptr;
            break;
        case ast::ChildIndex::transitionBlock:
            for (const auto& transition : boost::get<ast::TransitionList>(child))
                links += transition.get().owner != nullptr;
            break;
        // Other kinds of children add nothing to the count.
        default:
            break;
        }
    }
    return links;
}

TEST(MachineText, ChartsAreNotLinked)
{
    const auto parsed = parseMachine(twoCharts);
    ASSERT_TRUE(parsed.machine) << parsed.errors;
    const auto& charts = parsed.machine->get().charts;
    ASSERT_EQ(charts.size(), 2u);
    for (const auto& chart : charts) {
        // A sum of 0 shows that no link is set at any depth, since nested states are counted
        // recursively.
        EXPECT_EQ(linksIn(chart.get().root.get()), 0);
        // Linking would have set the root's id to 0.
        EXPECT_NE(chart.get().root.get().id, 0u);
    }
}

TEST(MachineText, NodeIdsGoOnFromTheCounter)
{
    // Needed for fixed numbers, because parsing a machine does not restart the ids by itself.
    ast::newNodeId(true);
    const auto first = parseMachine(twoCharts);
    ASSERT_TRUE(first.machine);
    // Chart A: 1, root 2, x 3, symbol attempt 4, J 5, junction attempt 6,
    // transition 7 with ports 8 and 9, attempt 10 and 11, state attempt 12.
    // Chart B: 13, root 14, D 15, state attempts at D's and B's "}" 16, 17.
    EXPECT_EQ(dump(*first.machine),
              "#1 #2 exclusive A { locals[#3 data x] junctions[#5 J] "
              "transitions[#7 (#8 A out default)->(#9 J in default) \"\"] }\n"
              "#13 #14 exclusive B { #15 exclusive D { properties{p=1} } }\n");
    // The counter holds the last id given out, including those spent on failed attempts, so it is
    // 17 although the last node in the tree is 15.
    EXPECT_EQ(nodeIdCounter, 17u);

    const auto second = parseMachine(twoCharts);
    ASSERT_TRUE(second.machine);
    // No restart in between, so each id is 17 higher than in the first run: chart A goes from 1 to
    // 18, B's root from 14 to 31, and the counter ends at 34.
    EXPECT_EQ(second.machine->get().charts[0].get().id, 18u);
    EXPECT_EQ(second.machine->get().charts[1].get().root.get().id, 31u);
    EXPECT_EQ(nodeIdCounter, 34u);
}

TEST(MachineText, BlockCommentLeftOpenAfterTheMachineEscapes)
{
    for (const std::string text : {"machine { } /* open", "machine { chart A; } // c\n/* open // */\n"}) {
        SCOPED_TRACE(text);
        CerrCapture capture;
        try {
            TK::il::parser::parseMachineText(text);
            ADD_FAILURE() << "no exception";
        } catch (const boost::spirit::qi::expectation_failure<std::string::const_iterator>& e) {
            // The comparison works only because the parser iterates over this very string;
            // iterators into a copy could not be compared with text.end().
            EXPECT_TRUE(e.first == text.end());
            EXPECT_EQ(e.what_.tag, "literal-string");
            EXPECT_EQ(boost::get<std::string>(e.what_.value), "*/");
        }
        EXPECT_EQ(capture.text(), "");
    }
}

// Builds one chart with the given number of nested states, the root included. A depth of 3 gives
// "chart S {", " S {", " S;" and two closing braces, each on its own line. Depths 0 and 1 both
// give a single state.
std::string chain(std::size_t depth)
{
    std::string text = "chart";
    for (std::size_t i = 1; i < depth; ++i)
        text += " S {\n";
    text += " S;\n";
    for (std::size_t i = 1; i < depth; ++i)
        text += "}\n";
    return text;
}

// The depth comes back down between charts, and the position of a state too
// deep is counted from the start of the machine text.
TEST(MachineText, NestingLimitPerChart)
{
    // Three charts, each exactly at the limit: if the depth were not brought back down, the second
    // would already be refused.
    const std::string atLimit = chain(TK::il::maxStateNesting);
    const auto parsed = parseMachine("machine {\n" + atLimit + atLimit + atLimit + "}");
    ASSERT_TRUE(parsed.machine) << parsed.errors;
    EXPECT_EQ(parsed.machine->get().charts.size(), 3u);

    const std::string text = "machine {\nchart A;\n" + chain(TK::il::maxStateNesting + 1) + "}";
    CerrCapture capture;
    try {
        TK::il::parser::parseMachineText(text);
        ADD_FAILURE() << "no exception";
    } catch (const TK::il::NestingTooDeep& e) {
        // Two lines before the chart, 256 lines of " S {" in it.
        EXPECT_EQ(e.line(), 3u + 256u);
        // Only the innermost state is too deep. Its line is " S;", so the name stands in column 2,
        // after one blank.
        EXPECT_EQ(e.column(), 2u);
    }
    EXPECT_EQ(capture.text(), "");
}

} // namespace
