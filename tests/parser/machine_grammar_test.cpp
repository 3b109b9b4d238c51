#include "machine_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using machine_support::dump;
using machine_support::parseMachine;
using TK::il::ast::newNodeId;
using TK::il::ast::nodeIdCounter;

TEST(MachineGrammar, AcceptedTexts)
{
    const struct {
        std::string text;
        std::string charts; // dump() of the result, ids counted from a reset
    } rows[] = {
        {"machine { }", ""},
        {"machine{}", ""},
        // The last chart attempt fails at "chart" itself, before its node: no
        // id. Inside B the usual state attempt at its "}" takes 6.
        {"machine { chart A; chart B { D; } }", "#1 #2 exclusive A;\n#3 #4 exclusive B { #5 exclusive D; }\n"},
        {"machine{chart A;}", "#1 #2 exclusive A;\n"},
        {"machine { chart A; } trailing words", "#1 #2 exclusive A;\n"},
        {"machine { chart A; } }", "#1 #2 exclusive A;\n"},
        {"// m\r\nmachine/**/{/* a // b\n*/chart A;//\rchart parallel B{atomic C;}\n}// end",
         "#1 #2 exclusive A;\n#3 #4 parallel B { #5 atomic C; }\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        newNodeId(true);
        const auto parsed = parseMachine(row.text);
        ASSERT_TRUE(parsed.machine) << parsed.errors;
        EXPECT_EQ(dump(*parsed.machine), row.charts);
        EXPECT_EQ(parsed.errors, "");
    }
}

TEST(MachineGrammar, RejectedTexts)
{
    const auto message = [](const std::string& description, const std::string& rest) {
        return "Error! Expecting " + description + " here: \"" + rest + "\"\n";
    };
    const struct {
        std::string text;
        std::string errors;
    } rows[] = {
        // Nothing before the first expectation point: no message.
        {"", ""},
        {" // only a comment", ""},
        {"charts", ""},
        {"chart A;", ""},
        {"x machine { }", ""},
        {"machine", message("\"{\"", "")},
        {"machinery { }", message("\"{\"", "ry { }")},
        {"machine { foo }", message("\"}\"", "foo }")},
        {"machine { chart A; /* c */ foo }", message("\"}\"", "foo }")},
        {"machine { chart A;", message("\"}\"", "")},
        // A failing chart: its own message, then the machine's "}" where the
        // chart began.
        {"machine { chart A { } }", message("<state>", " A { } }") + message("\"}\"", "chart A { } }")},
        {"machine { chart A; chart B { locals { } } }",
         message("<symbol>", " } } }") + message("\"}\"", "chart B { locals { } } }")},
        // A block comment left open between charts, reported by both handlers.
        {"machine { chart A; /* open", message("\"*/\"", "") + message("\"*/\"", "")},
        {"machine { /* open", message("\"*/\"", "") + message("\"*/\"", "")},
        // Before the "{" only the machine's handler is there.
        {"machine /* open", message("\"*/\"", "")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto parsed = parseMachine(row.text);
        EXPECT_FALSE(parsed.machine);
        EXPECT_EQ(parsed.errors, row.errors);
    }
}

// The chart grammar's own rules do the work inside a machine: its keywords,
// ports, labels and quoted values come out as in a chart text.
TEST(MachineGrammar, ChartsAreReadByTheChartGrammar)
{
    const std::string chart = "chart Top { locals { data x { value: \"[1 2]\"; } } atomic A; "
                              "transitions { @J -> A:in:lbl \"a \\\"b\\\"\"; } }";
    newNodeId(true);
    const auto alone = parse_support::parse(chart);
    ASSERT_TRUE(alone.chart);
    const auto parsed = [&] {
        newNodeId(true);
        return parseMachine("machine {" + chart + "}");
    }();
    ASSERT_TRUE(parsed.machine) << parsed.errors;
    ASSERT_EQ(parsed.machine->get().charts.size(), 1u);
    EXPECT_EQ(parse_support::TreeDump::chart(parsed.machine->get().charts[0]),
              parse_support::TreeDump::chart(*alone.chart));
}

} // namespace
