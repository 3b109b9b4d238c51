/*
 * Pins down the exact message for texts the parser refuses: what was expected and the remaining
 * text from the point of failure. Tables of refused texts go through expectRejected, which
 * compares the whole error output, so a second message would fail a row too. Rule names appear in
 * angle brackets and literals in quotes. A failure before the first required element gives no
 * chart and no message, which the last test covers.
 */
#include "parse_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parse_support::parse;

struct Rejected {
    std::string text;
    std::string description; // as rendered
    std::string rest;        // between the message's quotes, byte for byte
};

// The rest is put in unescaped, so line breaks, NUL bytes and quotes have to match as they stand.
std::string message(const Rejected& row)
{
    return "Error! Expecting " + row.description + " here: \"" + row.rest + "\"\n";
}

// Uses only EXPECT checks, so each row is tested even when an earlier one fails.
void expectRejected(const std::vector<Rejected>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto parsed = parse(row.text);
        EXPECT_FALSE(parsed.chart);
        EXPECT_EQ(parsed.errors, message(row));
    }
}

// After a junction's name comes either a braced property list or ";". When neither fits, the
// message describes the whole choice instead of one literal.
const std::string junctionBody = "<alternative><expect_operator>\"{\"<property>\"}\"\";\"";

// Where the rest begins depends on what was expected. A missing <state>, <symbol>, <property>,
// <junction> or <transition> is reported before the blanks are skipped, so the rest keeps its
// leading space; a missing literal or <value> is reported after them. Rows with "1e-5" show how
// far a value reads: it takes "1e" and leaves "-5" where ";" is due.
TEST(Diagnostics, RejectedTexts)
{
    expectRejected({
        {"chart Top { }", "<state>", " Top { }"},
        {"chart Top { exclusive A }", "<state>", " Top { exclusive A }"},
        {"chart Top { data x; }", "<state>", " Top { data x; }"},
        {"chart Top { box1; }", "<state>", " Top { box1; }"},
        {"chart Top { inputs2; }", "\"{\"", "2; }"},
        {"chart Top { locals { data x } }", "<symbol>", " data x } }"},
        {"chart Top { locals { data; } }", "<symbol>", " data; } }"},
        {"chart Top { locals { data x; data y } }", "\"}\"", "data y } }"},
        {"chart Top { properties { x: 1 } }", "\";\"", "} }"},
        {"chart Top { properties { x: [1]; } }", "<value>", "[1]; } }"},
        {"chart Top { properties { x: 1e-5; } }", "\";\"", "-5; } }"},
        {"chart Top { junctions { J } }", junctionBody, "} }"},
        {"chart Top { transitions { A -> ; } }", "<transition>", " A -> ; } }"},
        {"chart Top { transitions { A -> B; A B; } }", "\"}\"", "A B; } }"},
        {"chart Top { transitions { A:foo -> B; } }", "<symbols>", "foo -> B; } }"},
        {"chart Top { transitions { A:out: -> B; } }", "<identifier>", "-> B; } }"},
        {"chart A { /* open", "\"*/\"", ""},
    });
}

// The first element of a list is required, so its rule is named right after the brace. Later
// elements are optional: one that fails just ends the list, and then "}" is what is missing.
TEST(Diagnostics, EveryBraceNeedsAnElement)
{
    expectRejected({
        {"chart T { locals { } }", "<symbol>", " } }"},
        {"chart T { properties { } }", "<property>", " } }"},
        {"chart T { junctions { } }", "<junction>", " } }"},
        {"chart T { transitions { } }", "<transition>", " } }"},
        {"chart T { locals { data x { } } }", "<property>", " } } }"},
        {"chart T { junctions { J { } } }", "<property>", " } } }"},
        {"chart T { transitions { A -> B { } } }", "<property>", " } } }"},
    });
}

// A stray ";" after a property starts no new one, so "}" is expected. Inside a symbol's body
// "properties" is an ordinary property name, which is why ":" is missing there and not a block.
TEST(Diagnostics, ExpectationPointsOfBlocksAndProperties)
{
    expectRejected({
        {"chart T { locals { data x { a: 1; ; } } }", "\"}\"", "; } } }"},
        {"chart T { junctions { J { a: 1; } K { b: 2; ; } } }", "\"}\"", "; } } }"},
        {"chart T { properties { x 1; } }", "\":\"", "1; } }"},
        {"chart T { properties { x: ; } }", "<value>", "; } }"},
        {"chart T { properties { x: -; } }", "<value>", "-; } }"},
        {"chart T { properties { x: 1", "\";\"", ""},
        {"chart T { locals { data x { properties { a: 1; } } } }", "\":\"", "{ a: 1; } } } }"},
        {"chart T { inputs /* c */ 2; }", "\"{\"", "2; }"},
        {"chart T { locals { /* c */ } }", "<symbol>", " /* c */ } }"},
        {"chart T { locals { data1; } }", "<symbol>", " data1; } }"},
        {"chart", "<state>", ""},
    });
}

// The two ends accept different ports: "in" is refused at a source and "out" at a destination.
// Once the ":" is read, the port's name is required and reported by itself. Faults such as a blank
// beside a dot, or "@" together with a port, make the whole transition fail, so the rest goes back
// to its start.
TEST(Diagnostics, Ports)
{
    expectRejected({
        {"chart T { transitions { A::x -> B; } }", "<symbols>", ":x -> B; } }"},
        {"chart T { transitions { A:in -> B; } }", "<symbols>", "in -> B; } }"},
        {"chart T { transitions { A -> B:out; } }", "<symbols>", "out; } }"},
        {"chart T { transitions { A -> B:exit:; } }", "<identifier>", "; } }"},
        {"chart T { transitions { A -> B : exit : /* c */ 9; } }", "<identifier>", "9; } }"},
        {"chart T { transitions { A . B -> D; } }", "<transition>", " A . B -> D; } }"},
        {"chart T { transitions { A.B. -> D; } }", "<transition>", " A.B. -> D; } }"},
        {"chart T { transitions { A.1 -> D; } }", "<transition>", " A.1 -> D; } }"},
        {"chart T { transitions { @J:out -> K; } }", "<transition>", " @J:out -> K; } }"},
        {"chart T { transitions { A -> B \"x\" } }", "<transition>", " A -> B \"x\" } }"},
    });
}

// After a backslash a printable byte is required, hence <print>. Elsewhere a tab, a line break or
// a byte above ASCII ends the label's text, and the closing quote is missed at that byte. Quoted
// property values follow the same backslash rule, as the last row shows.
TEST(Diagnostics, Labels)
{
    expectRejected({
        {"chart T { transitions { A -> B \"a\\\tb\"; } }", "<print>", "\tb\"; } }"},
        {"chart T { transitions { A -> B \"a\tb\"; } }", "\"\"\"", "\tb\"; } }"},
        {"chart T { transitions { A -> B \"a\xC3\xA9\"; } }", "\"\"\"", "\xC3\xA9\"; } }"},
        {"chart T { transitions { A -> B \"a\nb\"; } }", "\"\"\"", "\nb\"; } }"},
        {"chart T { transitions { A -> B \"abc", "\"\"\"", ""},
        {"chart T { properties { x: \"a\\", "<print>", ""},
    });
}

// Scope words and block keywords need no word boundary, so a state named
// like them needs a type word in front.
TEST(Diagnostics, NamesThatBeginWithKeywords)
{
    // A scope or block keyword commits the parser to its "{", so the message points just behind
    // the keyword. A type word does not: "exclusive;" is only a child that failed, and the report
    // goes back to the root state.
    expectRejected({
        {"chart T { inputs; }", "\"{\"", "; }"},
        {"chart T { localsB; }", "\"{\"", "B; }"},
        {"chart T { propertiesX; }", "\"{\"", "X; }"},
        {"chart T { junctionsY; }", "\"{\"", "Y; }"},
        {"chart T { transitionsZ; }", "\"{\"", "Z; }"},
        {"chart T { exclusive; }", "<state>", " T { exclusive; }"},
        {"chart T { exclusive S { atomic A; }; }", "<state>", " T { exclusive S { atomic A; }; }"},
    });
}

TEST(Diagnostics, BytesThatBelongToNoClass)
{
    // The lengths keep the NUL byte, which would otherwise end the string: "chart", NUL and "A;"
    // make 8 bytes. The literals are split before "A" because a hex escape would take that letter
    // as another digit. 0xA0 and 0x85 count as blanks in some single-byte encodings, but not here.
    expectRejected({
        {std::string("chart\0A;", 8), "<state>", std::string("\0A;", 3)},
        {"chart\x7F" "A;", "<state>", "\x7F" "A;"},
        {"chart \xC3\xA9;", "<state>", " \xC3\xA9;"},
        {"chart\xA0" "A;", "<state>", "\xA0" "A;"},
        {"chart\x85" "A;", "<state>", "\x85" "A;"},
    });
}

TEST(Diagnostics, BlockCommentsLeftOpen)
{
    expectRejected({
        {"/* a // b */\nchart A;", "\"*/\"", ""},
        {"/*/chart A;", "\"*/\"", ""},
        {"chart A { atomic B; /* open", "\"*/\"", ""},
    });
}

// The rest runs over the text's own lines, byte for byte.
TEST(Diagnostics, RestOverSeveralLines)
{
    // The first rest starts at the brace, since blanks are skipped before the missing ";". The
    // second keeps the line break in front of the symbol.
    expectRejected({
        {"chart Top {\n  properties {\n    x: 1\n  }\n}\n", "\";\"", "}\n}\n"},
        {"chart Top {\r\n\tlocals {\r\n\t\tdata x\r\n\t}\r\n}", "<symbol>", "\r\n\t\tdata x\r\n\t}\r\n}"},
    });
}

// The word "chart" is matched, not required, so failing on it is silent; case matters too. Once it
// has matched, even the bare text "chart" gives a message.
TEST(Diagnostics, SilentWhenTheTextDoesNotBeginWithChart)
{
    for (const std::string text : {"", " \n\t\v\f\r", "// only\n/* a comment */ ", "x chart A;", "Chart A;"}) {
        SCOPED_TRACE(text);
        const auto parsed = parse(text);
        EXPECT_FALSE(parsed.chart);
        EXPECT_EQ(parsed.errors, "");
    }
}

} // namespace
