/*
 * Checks the tables that turn keywords into enumerators of the syntax tree. Most tests run a table
 * as a Spirit Qi parser at the start of a text and look at the result, the value and the unread
 * rest. The longest keyword that begins the text wins, and no word boundary is required after it.
 */
#include "ast/keywords.hpp"

#include <boost/spirit/home/qi/parse.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TK::il::ast;

// Runs a table over text; returns the value and what is left unread.
template <typename Table, typename Value>
bool lookup(const Table& table, const std::string& text, Value& value, std::string& rest)
{
    auto first = text.begin();
    const bool ok = boost::spirit::qi::parse(first, text.end(), table, value);
    // Qi moves first only past what matched: "boxer" leaves "er", while a failed lookup leaves the
    // whole text.
    rest.assign(first, text.end());
    return ok;
}

TEST(KeywordTablesTest, StateTypesMatchTheLongestPrefix)
{
    const auto table = makeStateTypes();
    struct Case {
        std::string text;
        bool ok;
        int value;
        std::string rest;
    };
    // "atomicboxes" yields atomicbox (1), not the shorter atomic (0). In "atomic box" the blank
    // breaks the longer word, so atomic wins and " box" stays unread.
    const std::vector<Case> cases = {
        {"atomicboxes", true, 1, "es"}, {"atomic box", true, 0, " box"}, {"exclusiveA", true, 3, "A"},
        {"boxer", true, 2, "er"},       {"Parallel", false, 0, "Parallel"}, {"truthtablefcn", true, 9, ""},
        {"brindorstate", true, 8, ""},  {"brindorfcn", true, 7, ""},   {"graphfcn", true, 4, ""},
        {"corvixfcn", true, 5, ""},     {"parallel", true, 6, ""},     {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        StateNode::Type value{};
        std::string rest;
        EXPECT_EQ(lookup(table, c.text, value, rest), c.ok) << c.text;
        // After a failed lookup the value is still the initial 0, which is also the number of
        // atomic, so it would prove nothing.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(KeywordTablesTest, ScopesAndKinds)
{
    SymbolScopeNode::Scope scope{};
    std::string rest;
    EXPECT_TRUE(lookup(makeScopeKeywords(), "parametersX", scope, rest));
    EXPECT_EQ(scope, SymbolScopeNode::parameters);
    EXPECT_EQ(rest, "X");
    EXPECT_FALSE(lookup(makeScopeKeywords(), "Locals", scope, rest));

    SymbolNode::Kind kind{};
    // Only "data" is consumed. A caller that needs whole words has to check what follows.
    EXPECT_TRUE(lookup(makeSymbolKinds(), "database", kind, rest));
    EXPECT_EQ(kind, SymbolNode::data);
    EXPECT_EQ(rest, "base");
    EXPECT_TRUE(lookup(makeSymbolKinds(), "message", kind, rest));
    EXPECT_EQ(kind, SymbolNode::message);
}

TEST(KeywordTablesTest, PortKindsKeepTheirSides)
{
    // Both sides share one table type; which words a table knows depends on the function that
    // filled it.
    PortKindTable out;
    addOutPortKinds(out);
    PortKindTable in;
    addInPortKinds(in);
    PortNode::Kind kind{};
    std::string rest;
    EXPECT_TRUE(lookup(out, "junction_out", kind, rest));
    EXPECT_EQ(kind, PortNode::junction_out);
    EXPECT_FALSE(lookup(out, "in", kind, rest));
    EXPECT_TRUE(lookup(in, "junction_in", kind, rest));
    EXPECT_EQ(kind, PortNode::junction_in);
    EXPECT_FALSE(lookup(in, "entry", kind, rest));
    EXPECT_TRUE(lookup(in, "exit", kind, rest));
    EXPECT_EQ(kind, PortNode::exit);
    EXPECT_TRUE(lookup(out, "during", kind, rest));
    EXPECT_EQ(kind, PortNode::during);
}

TEST(KeywordTablesTest, EveryTableIsNamedSymbols)
{
    PortKindTable ports;
    // Qi uses this name when it describes the parser, so a different one would alter messages
    // built from that description.
    EXPECT_EQ(makeStateTypes().name(), "symbols");
    EXPECT_EQ(makeScopeKeywords().name(), "symbols");
    EXPECT_EQ(makeSymbolKinds().name(), "symbols");
    EXPECT_EQ(ports.name(), "symbols");
}

TEST(KeywordTablesTest, BuiltTwiceHoldsTheSameWords)
{
    auto a = makeStateTypes();
    auto b = makeStateTypes();
    for (const char* word : {"atomic", "atomicbox", "box", "exclusive", "graphfcn", "corvixfcn", "parallel",
                             "brindorfcn", "brindorstate", "truthtablefcn"}) {
        // find() looks up the whole word and gives null if it is missing, so the assertions must
        // stop the test before the pointers are dereferenced.
        ASSERT_NE(a.find(word), nullptr) << word;
        ASSERT_NE(b.find(word), nullptr) << word;
        EXPECT_EQ(*a.find(word), *b.find(word)) << word;
    }
}

} // namespace
