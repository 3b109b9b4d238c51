/*
 * Checks the function that turns a keyword table, which maps words to values, into a table from
 * values to words for writing. The real tables are compared entry by entry, then small tables with
 * several words for one value pin down which word survives. That choice follows the walk over the
 * ternary search tree inside qi::symbols, not the order of adding. A last test makes sure the
 * source table still parses afterwards.
 */
#include "generator/inverse.hpp"

#include "ast/keywords.hpp"

#include <boost/spirit/home/qi/parse.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TK::il::ast;
using TK::il::generator::inverse;

// Everything a value-to-word table holds, read through its own walk.
template <typename T>
std::map<int, std::string> contents(const boost::spirit::karma::symbols<T, std::string>& words)
{
    // The map sorts by value, so a comparison does not depend on the order of the walk, and the
    // cast to int lets tables of different enums share one expected type.
    std::map<int, std::string> entries;
    words.for_each([&entries](const auto& entry) { entries.emplace(static_cast<int>(entry.first), entry.second); });
    return entries;
}

TEST(InverseTest, KeywordTablesInvertToOneWordPerValue)
{
    // Source and destination kinds are values of one enum kept in two tables: 0 to 3 here and 4 to
    // 7 in the other.
    PortKindTable out;
    addOutPortKinds(out);
    PortKindTable in;
    addInPortKinds(in);

    const auto stateTypes = inverse(makeStateTypes());
    EXPECT_EQ(stateTypes.name(), "symbols");
    EXPECT_EQ(contents(stateTypes), (std::map<int, std::string>{{0, "atomic"},
                                                                {1, "atomicbox"},
                                                                {2, "box"},
                                                                {3, "exclusive"},
                                                                {4, "graphfcn"},
                                                                {5, "corvixfcn"},
                                                                {6, "parallel"},
                                                                {7, "brindorfcn"},
                                                                {8, "brindorstate"},
                                                                {9, "truthtablefcn"}}));
    EXPECT_EQ(contents(inverse(makeScopeKeywords())),
              (std::map<int, std::string>{{0, "inputs"}, {1, "locals"}, {2, "outputs"}, {3, "parameters"}}));
    EXPECT_EQ(contents(inverse(makeSymbolKinds())),
              (std::map<int, std::string>{{0, "data"}, {1, "event"}, {2, "message"}}));
    EXPECT_EQ(contents(inverse(out)),
              (std::map<int, std::string>{{0, "out"}, {1, "entry"}, {2, "during"}, {3, "junction_out"}}));
    EXPECT_EQ(contents(inverse(in)),
              (std::map<int, std::string>{{4, "in"}, {5, "exit"}, {6, "reentry"}, {7, "junction_in"}}));
}

TEST(InverseTest, SharedValueKeepsTheWordVisitedFirst)
{
    struct Case {
        std::vector<std::pair<std::string, int>> words; // in the order they are added
        std::map<int, std::string> expected;
    };
    const std::vector<Case> cases = {
        // A word comes after every longer word it begins, whatever the adding order.
        {{{"ab", 1}, {"abc", 1}}, {{1, "abc"}}},
        {{{"abc", 1}, {"ab", 1}}, {{1, "abc"}}},
        {{{"a", 1}, {"ab", 1}, {"abc", 1}}, {{1, "abc"}}},
        // Otherwise the lower character code where the words first differ.
        {{{"b", 2}, {"a", 2}}, {{2, "a"}}},
        {{{"ac", 2}, {"abd", 2}}, {{2, "abd"}}},
        {{{"b", 3}, {"ab", 3}}, {{3, "ab"}}},
        {{{"box", 4}, {"Box", 4}}, {{4, "Box"}}},
        // "b", added first, sits at the root; the lower subtree holding "a"
        // and "ab" is walked before it.
        {{{"b", 5}, {"a", 5}, {"ab", 5}}, {{5, "ab"}}},
        // Unshared values are all kept.
        {{{"in", 4}, {"exit", 5}, {"into", 4}}, {{4, "into"}, {5, "exit"}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // A new table for each case, because words left from an earlier one would change the tree
        // and with it the word kept. In {"ac", "abd"} both words share "a", then 'b' sorts before
        // 'c', so value 2 keeps "abd" although "ac" was added first.
        boost::spirit::qi::symbols<char, int> table;
        for (const auto& [word, value] : c.words)
            table.add(word, value);
        EXPECT_EQ(contents(inverse(table)), c.expected) << testing::PrintToString(c.words);
    }
}

TEST(InverseTest, LeavesTheKeywordTableAsItWas)
{
    // Copies of a qi::symbols table share one lookup tree, so a change that inverse made through a
    // copy would show up in this table too.
    const auto table = makeStateTypes();
    const auto words = inverse(table);
    // "atomic" is a keyword as well, so reaching the end of the text needs the longer word to be
    // still in the table.
    const std::string text = "atomicbox";
    auto first = text.begin();
    // Value-initialized to 0, which is atomic, so the comparison with atomicbox cannot pass unless
    // the parser has stored a value.
    StateNode::Type type{};
    EXPECT_TRUE(boost::spirit::qi::parse(first, text.end(), table, type));
    EXPECT_EQ(type, StateNode::atomicbox);
    EXPECT_TRUE(first == text.end());
}

} // namespace
