#include "parse_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using parse_support::parse;
using parse_support::TreeDump;
using TK::il::ast::nodeIdCounter;

std::string readData(const std::string& name)
{
    std::ifstream in(std::string(VKTK_IL_TEST_DATA) + "/parser/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every id of the worked example, gaps included: 5 (symbol at the scope's
// "}"), 10 (junction at the block's "}"), 21 and 22 (transition and its source
// port at the block's "}"), 23 and 24 (states at B's and Top's "}").
const char* const workedExample =
    "#1 #2 exclusive Top {"
    " properties{description=top}"
    " locals[#3 data x{value=-5} #4 event go]"
    " #6 atomic A;"
    " #7 exclusive B {"
    " junctions[#8 J #9 K{history=1}]"
    " #11 atomic D;"
    " transitions[#12 (#13 A out default)->(#14 B in default) \"\""
    " #15 (#16 J junction_out default)->(#17 B.D in lbl) \"go [x > 1]\"{executionOrder=2}"
    " #18 (#19  entry default)->(#20 D in default) \"\"]"
    " } }";

TEST(NodeIds, WorkedExample)
{
    const auto parsed = parse(readData("worked_example.chart"));
    ASSERT_TRUE(parsed.chart);
    EXPECT_EQ(TreeDump::chart(*parsed.chart), workedExample);
    EXPECT_EQ(nodeIdCounter, 24u);
    EXPECT_EQ(parsed.errors, "");
}

// The worked example's tokens, joined by white space and comments of every
// kind; the tree and its ids must not change.
TEST(NodeIds, CommentsBetweenEveryToken)
{
    const std::vector<std::string> tokens = {
        "chart", "Top", "{", "properties", "{", "description", ":", "top", ";", "}",
        "locals", "{", "data", "x", "{", "value", ":", "-5", ";", "}", "event", "go", ";", "}",
        "atomic", "A", ";", "exclusive", "B", "{", "junctions", "{", "J", ";", "K", "{", "history", ":", "1",
        ";", "}", "}", "atomic", "D", ";", "transitions", "{", "A", "->", "B", ";", "@", "J", "->", "B.D", ":",
        "in", ":", "lbl", "\"go [x > 1]\"", "{", "executionOrder", ":", "2", ";", "}", ":", "entry", "->", "D",
        ";", "}", "}", "}"};
    const std::vector<std::string> separators = {" ", "/* c */", "// c\n", "\t\r\n", "/**/", "//\r", "\f\v",
                                                 "/* // */\n*/", "//x\r\n"};
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        text += separators[i % separators.size()] + tokens[i];
    text += "// end";

    const auto parsed = parse(text);
    ASSERT_TRUE(parsed.chart) << parsed.errors;
    EXPECT_EQ(TreeDump::chart(*parsed.chart), workedExample);
    EXPECT_EQ(nodeIdCounter, 24u);
}

TEST(NodeIds, SeveralBlocksOfOneKindAndNestedBodies)
{
    const auto parsed = parse("chart R {\n"
                              "  junctions { J1; }\n"
                              "  junctions { J2 { a: 1; } }\n"
                              "  S {\n"
                              "    T { atomic U; }\n"
                              "  }\n"
                              "  locals { a; }\n"
                              "  outputs { message m { b: 2; } }\n"
                              "  transitions { @J1 -> S:exit; }\n"
                              "  transitions { S.T -> @J2 \"l\"; }\n"
                              "}\n");
    ASSERT_TRUE(parsed.chart) << parsed.errors;
    // Each block's closing "}" costs one id (two for transitions: the
    // transition and its source port); each state body's "}" costs one.
    EXPECT_EQ(TreeDump::chart(*parsed.chart),
              "#1 #2 exclusive R {"
              " junctions[#3 J1]"
              " junctions[#5 J2{a=1}]"
              " #7 exclusive S { #8 exclusive T { #9 atomic U; } }"
              " locals[#12 data a]"
              " outputs[#14 message m{b=2}]"
              " transitions[#16 (#17 J1 junction_out default)->(#18 S exit default) \"\"]"
              " transitions[#21 (#22 S.T out default)->(#23 J2 junction_in default) \"l\"]"
              " }");
    EXPECT_EQ(nodeIdCounter, 26u);
}

TEST(NodeIds, LeafStatesAndPropertyBlocksUseUpNone)
{
    const auto parsed = parse("chart R { atomic A; properties { p: 1; q: 2; } atomic B; }");
    ASSERT_TRUE(parsed.chart);
    EXPECT_EQ(TreeDump::chart(*parsed.chart), "#1 #2 exclusive R { #3 atomic A; properties{p=1;q=2} #4 atomic B; }");
    EXPECT_EQ(nodeIdCounter, 5u); // the state attempt at R's "}"
}

TEST(NodeIds, FailedAttemptsUseUpTheirIds)
{
    // The symbol takes its id and fails after its name (neither "{" nor ";"
    // follows); the scope reports it.
    const auto parsed = parse("chart R { locals { x y; } }");
    EXPECT_FALSE(parsed.chart);
    EXPECT_EQ(nodeIdCounter, 3u); // chart, R, the symbol attempt
}

} // namespace
