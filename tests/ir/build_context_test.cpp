/*
 * Checks what TransitionNodeMap gives back when ids are entered out of order, more than once, or
 * after the map has been read. Each test fills a map with emplace and compares iteration, at and
 * find with the addresses of local nodes. Reading must give ascending ids, and the first node
 * entered for an id must stay.
 */
#include "ir/build_context.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::uint32_t, const TK::il::ast::TransitionHandle*>>;

TEST(TransitionNodeMapTest, ReadsInIdOrderAndTheFirstEntryOfAnIdWins)
{
    // The map holds pointers, so entries are told apart by address; the vector keeps its size and
    // the addresses stay valid.
    const std::vector<TK::il::ast::TransitionHandle> nodes(6);
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, int>> entered; // id, index of the node
        Entries expected;
    };
    // In the last case six entries shrink to three: 4 keeps node 0 over nodes 2 and 5, and 8 keeps
    // node 1 over node 4.
    const std::vector<Case> cases = {
        {"in order", {{3, 0}, {5, 1}, {9, 2}}, {{3, &nodes[0]}, {5, &nodes[1]}, {9, &nodes[2]}}},
        {"repeat of the last", {{3, 0}, {3, 1}, {4, 2}}, {{3, &nodes[0]}, {4, &nodes[2]}}},
        {"out of order", {{7, 0}, {2, 1}, {5, 2}}, {{2, &nodes[1]}, {5, &nodes[2]}, {7, &nodes[0]}}},
        {"repeats out of order",
         {{4, 0}, {8, 1}, {4, 2}, {1, 3}, {8, 4}, {4, 5}},
         {{1, &nodes[3]}, {4, &nodes[0]}, {8, &nodes[1]}}},
    };
    for (const Case& c : cases) {
        TK::il::TransitionNodeMap map;
        for (const auto& [id, node] : c.entered)
            map.emplace(id, &nodes[node]);
        EXPECT_EQ(Entries(map.begin(), map.end()), c.expected) << c.what;
        EXPECT_EQ(map.size(), c.expected.size()) << c.what;
        for (const auto& [id, node] : c.expected) {
            EXPECT_EQ(map.at(id), node) << c.what;
            // The next line dereferences the iterator, so a missing id must end the test first.
            ASSERT_NE(map.find(id), map.end()) << c.what;
            EXPECT_EQ(map.find(id)->second, node) << c.what;
        }
    }
}

TEST(TransitionNodeMapTest, EntriesAfterAReadAreOrderedToo)
{
    const std::vector<TK::il::ast::TransitionHandle> nodes(4);
    TK::il::TransitionNodeMap map;
    map.emplace(6, &nodes[0]);
    map.emplace(2, &nodes[1]);
    EXPECT_EQ(map.at(2), &nodes[1]);
    map.emplace(4, &nodes[2]);
    // The id 6 was already there at the read above, so this later node must lose to nodes[0].
    map.emplace(6, &nodes[3]);
    EXPECT_EQ(Entries(map.begin(), map.end()), (Entries{{2, &nodes[1]}, {4, &nodes[2]}, {6, &nodes[0]}}));
}

TEST(TransitionNodeMapTest, AnAbsentIdIsNotFound)
{
    const TK::il::ast::TransitionHandle node;
    TK::il::TransitionNodeMap map;
    EXPECT_EQ(map.find(1), map.end());
    map.emplace(5, &node);
    map.emplace(3, &node);
    // With 3 and 5 entered, these ids lie below, between and above them, up to the largest 32-bit
    // value.
    for (const std::uint32_t id : {0u, 4u, 6u, 4294967295u}) {
        EXPECT_EQ(map.find(id), map.end()) << id;
        try {
            map.at(id);
            ADD_FAILURE() << "no exception for " << id;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "map::at");
        }
    }
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(5), map.end());
}

} // namespace
