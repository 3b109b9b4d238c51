/*
 * Feeds chart texts to the parser and compares a one-line dump of the resulting tree, which covers
 * kinds, names, order, ports, property values and node ids together. Most tests are tables run
 * through one helper, which also demands that nothing was reported as an error. The ids start at 1
 * for each text and are also spent on attempts that fail, so gaps in the expected numbers are part
 * of the result. The last two tests look at nodes directly, for lifetime and for path elements
 * that the dump joins with dots.
 */
#include "parse_support.hpp"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parse_support::parse;
using parse_support::TreeDump;

struct Accepted {
    std::string text;
    std::string tree; // TreeDump::chart of the result
};

// A text that fails to parse ends the whole table, because ASSERT_TRUE returns from this function;
// that also keeps the dereference below it from touching an empty result. A wrong tree only marks
// its row and the loop goes on.
void expectAccepted(const std::vector<Accepted>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto parsed = parse(row.text);
        ASSERT_TRUE(parsed.chart) << parsed.errors;
        EXPECT_EQ(TreeDump::chart(*parsed.chart), row.tree);
        EXPECT_EQ(parsed.errors, "");
    }
}

// The chart takes id 1 and its root state id 2. Without a type word a state is exclusive. The word
// is split off by longest match, so "atomicboxes" is an atomicbox named "es", not an atomic named
// "boxes".
TEST(ChartGrammar, StatesAndTypeWords)
{
    expectAccepted({
        {"chart A;", "#1 #2 exclusive A;"},
        {"chart parallel Top { atomic A; }", "#1 #2 parallel Top { #3 atomic A; }"},
        {"chart T { atomic a; atomicbox b; box c; exclusive d; graphfcn e; corvixfcn f; parallel g; "
         "brindorfcn h; brindorstate i; truthtablefcn j; }",
         "#1 #2 exclusive T { #3 atomic a; #4 atomicbox b; #5 box c; #6 exclusive d; #7 graphfcn e; "
         "#8 corvixfcn f; #9 parallel g; #10 brindorfcn h; #11 brindorstate i; #12 truthtablefcn j; }"},
        // The longest type word wins and needs no boundary after it.
        {"chart T { boxer; exclusiveA; atomicboxes; atomic box; }",
         "#1 #2 exclusive T { #3 box er; #4 exclusive A; #5 atomicbox es; #6 atomic box; }"},
        {"chartA;", "#1 #2 exclusive A;"},
        {"chart T { exclusive inputsA; exclusive propertiesX; }",
         "#1 #2 exclusive T { #3 exclusive inputsA; #4 exclusive propertiesX; }"},
        {"chart _a1 { S_2 { _; } }", "#1 #2 exclusive _a1 { #3 exclusive S_2 { #4 exclusive _; } }"},
    });
}

// Blocks and properties take no id, but the attempt that ends a list does. After x (4) the try at
// "}" uses 5, so J is 6. After J another try uses 7, so the transition is 8 with its ports 9 and
// 10. The next try uses two ids, one for the transition and one for its source port, so i is 13.
TEST(ChartGrammar, ChildrenKeepTextOrderAndKind)
{
    expectAccepted({
        {"chart T { atomic A; locals { x; } junctions { J; } transitions { A -> J; } properties { p: 1; } "
         "inputs { i; } junctions { K; } atomic B; properties { q: 2; } }",
         "#1 #2 exclusive T { #3 atomic A; locals[#4 data x] junctions[#6 J] "
         "transitions[#8 (#9 A out default)->(#10 J in default) \"\"] properties{p=1} inputs[#13 data i] "
         "junctions[#15 K] #17 atomic B; properties{q=2} }"},
    });
}

// A symbol without a kind word is data. The kind words need no boundary either, so "database"
// becomes data "base" and "eventful" becomes event "ful".
TEST(ChartGrammar, SymbolsAndScopes)
{
    expectAccepted({
        {"chart T { inputs { a; } locals { b; } outputs { c; } parameters { d; } }",
         "#1 #2 exclusive T { inputs[#3 data a] locals[#5 data b] outputs[#7 data c] parameters[#9 data d] }"},
        {"chart T { locals { data x; event e; message m { size: 4; } database; eventful; plain; } }",
         "#1 #2 exclusive T { locals[#3 data x #4 event e #5 message m{size=4} #6 data base #7 event ful "
         "#8 data plain] }"},
    });
}

// Quotes are dropped, so 1 and "1" give the same value. The backslash goes too and the next byte
// stays as it is: \n in the chart text yields the letter n, not a line break. Comment marks inside
// quotes are plain text.
TEST(ChartGrammar, PropertyValues)
{
    expectAccepted({
        {"chart T { properties { a: 1; b: \"1\"; c: \"[1 2]\"; d: -5; e: a.b_c; f: -.5; g: 1.5e3; } }",
         "#1 #2 exclusive T { properties{a=1;b=1;c=[1 2];d=-5;e=a.b_c;f=-.5;g=1.5e3} }"},
        // A backslash takes the next byte literally.
        {"chart T { properties { a: \"x\\\"y\"; b: \"\\\\\"; c: \"\\n\"; d: \"\"; e: \"// /* */\"; } }",
         "#1 #2 exclusive T { properties{a=x\"y;b=\\;c=n;d=;e=// /* */} }"},
        {"chart T { junctions { J { history: 1; x: y; } K; } }",
         "#1 #2 exclusive T { junctions[#3 J{history=1;x=y} #4 K] }"},
    });
}

// Without a port the source gets "out" and the destination "in", each with the label "default". An
// "@" changes these to junction_out and junction_in, and gives the same tree as writing those
// ports out. An end may also have no name at all, as in ":during".
TEST(ChartGrammar, TransitionsAndPorts)
{
    // Wraps the expected transition in the parts that are the same in every row; ids inside start
    // at 3, after the chart and its root.
    const auto tree = [](const std::string& transitions) {
        return "#1 #2 exclusive T { transitions[" + transitions + "] }";
    };
    expectAccepted({
        {"chart T { transitions { A->B; } }", tree("#3 (#4 A out default)->(#5 B in default) \"\"")},
        {"chart T { transitions { A -> B ; } }", tree("#3 (#4 A out default)->(#5 B in default) \"\"")},
        {"chart T { transitions { @J -> K; } }", tree("#3 (#4 J junction_out default)->(#5 K in default) \"\"")},
        {"chart T { transitions { @ /* c */ J -> @ K; } }",
         tree("#3 (#4 J junction_out default)->(#5 K junction_in default) \"\"")},
        {"chart T { transitions { J:junction_out -> K:junction_in; } }",
         tree("#3 (#4 J junction_out default)->(#5 K junction_in default) \"\"")},
        {"chart T { transitions { :during -> A; } }", tree("#3 (#4  during default)->(#5 A in default) \"\"")},
        {"chart T { transitions { A:entry:x -> B:exit:y; } }", tree("#3 (#4 A entry x)->(#5 B exit y) \"\"")},
        {"chart T { transitions { A -> B:in; } }", tree("#3 (#4 A out default)->(#5 B in default) \"\"")},
        {"chart T { transitions { A.B.C : out : l -> D:reentry; } }",
         tree("#3 (#4 A.B.C out l)->(#5 D reentry default) \"\"")},
        {"chart T { transitions { :entry:x -> :exit; } }", tree("#3 (#4  entry x)->(#5  exit default) \"\"")},
        {"chart T { transitions { A -> B \"go [x > 1] // /* \\\" */\" { executionOrder: 2; p: \"a b\"; } } }",
         tree("#3 (#4 A out default)->(#5 B in default) \"go [x > 1] // /* \" */\"{executionOrder=2;p=a b}")},
    });
}

TEST(ChartGrammar, NoBlanksNeededNextToPunctuation)
{
    expectAccepted({
        {"chart Top{atomic A;}", "#1 #2 exclusive Top { #3 atomic A; }"},
        {"chart/* c */Top// c\n{atomic A;}", "#1 #2 exclusive Top { #3 atomic A; }"},
        {"chart T{locals{x{v:1;}}transitions{A->B\"l\"{p:2;}}}",
         "#1 #2 exclusive T { locals[#3 data x{v=1}] transitions[#5 (#6 A out default)->(#7 B in default) "
         "\"l\"{p=2}] }"},
        // After the root's body, a ";" is trailing text.
        {"chart T { atomic A; };", "#1 #2 exclusive T { #3 atomic A; }"},
    });
}

// The reader keeps its nodes in memory of its own; a node held on its own
// must stay whole after the reader, the chart and every other node have gone,
// also while other texts are read.
TEST(ChartGrammar, NodesOutliveTheChartTheyWereReadWith)
{
    namespace ast = TK::il::ast;
    auto parsed = parse("chart T { locals { data x { value: \"a long value text, past any short string\"; } } }");
    ASSERT_TRUE(parsed.chart);
    // A copy of the handle, not a reference: the list it comes from goes away with the chart two
    // lines below.
    const ast::SymbolHandle symbol = boost::get<ast::SymbolScopeHandle>(parsed.chart->get().root.get().children.at(0))
                                         .get()
                                         .symbols.at(0);
    // Drops the chart first and then reads other texts, so memory given back too early would be
    // likely to be overwritten before the checks. The value is long so that its characters do not
    // fit inside the string object itself.
    parsed.chart.reset();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(parse("chart U { locals { data y { value: \"another long value text\"; } } }").chart);
    EXPECT_EQ(symbol.get().name, "x");
    ASSERT_EQ(symbol.get().properties.size(), 1u);
    EXPECT_EQ(symbol.get().properties[0].get().value, "a long value text, past any short string");
}

// A dotted name is one path element per name, whatever the names hold.
TEST(ChartGrammar, DottedNamesSplitIntoTheirNames)
{
    namespace ast = TK::il::ast;
    const auto parsed = parse("chart T { transitions { A_1.b2.C -> D:in; _x.y9 -> @J.K; } }");
    ASSERT_TRUE(parsed.chart) << parsed.errors;
    // A reference into the parsed tree, so parsed has to outlive the checks below.
    const auto& block = boost::get<ast::TransitionList>(parsed.chart->get().root.get().children.at(0));
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].get().source.get().path, (std::vector<std::string>{"A_1", "b2", "C"}));
    // Neither the port after ":" nor the "@" mark ends up in the path; only the dotted names do.
    EXPECT_EQ(block[0].get().destination.get().path, (std::vector<std::string>{"D"}));
    EXPECT_EQ(block[1].get().source.get().path, (std::vector<std::string>{"_x", "y9"}));
    EXPECT_EQ(block[1].get().destination.get().path, (std::vector<std::string>{"J", "K"}));
}

} // namespace
