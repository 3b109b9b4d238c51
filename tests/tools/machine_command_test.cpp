/*
 * Checks that the machine command prints the charts of a machine as JSON in the same form as ast,
 * but without the links between objects. The helpers walk a JSON tree: isLink recognizes a back
 * link by its key, eachMember visits the members, and linksSet counts the links that are not null.
 * The central test wraps one chart in a machine and compares its tree with the one from ast after
 * the links there are blanked. Rejections and usage errors use expectFailures.
 */
#include "tools/command_failures.hpp"
#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tool_runner::readFile;
using command_failures::expectFailures;
using command_failures::notParsed;
using tool_runner::runTool;

const fs::path testData = VKTK_IL_TEST_DATA;

// The back links: a state's "chart" and "parent", an "owner", and a symbol's
// "scope" (a scope block's "scope" is its word).
bool isLink(const nlohmann::json& object, const std::string& key)
{
    // "scope" counts just when the object also has a "kind", which tells a symbol from a scope
    // block.
    return key == "chart" || key == "parent" || key == "owner" || (key == "scope" && object.contains("kind"));
}

// Calls visit(object, key, value) on every member of every object in the tree.
template <typename Json, typename Visit>
void eachMember(Json& json, Visit visit)
{
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            // The visit comes before the descent and gets the value by reference, so a visitor may
            // replace it: one that sets it to null also ends the descent there.
            visit(json, key, value);
            eachMember(value, visit);
        }
    } else if (json.is_array()) {
        for (auto& value : json)
            eachMember(value, visit);
    }
}

int linksSet(const nlohmann::json& json)
{
    int count = 0;
    // eachMember copies the visitor at each level, so count has to be captured by reference for
    // the copies to add to one total. A link that is present but null adds 0.
    eachMember(json, [&](const auto& object, const std::string& key, const auto& value) {
        count += isLink(object, key) && !value.is_null();
    });
    return count;
}

TEST(MachineCommand, ChartsInTheJsonOfAst)
{
    const std::string file = (testData / "tools" / "two_charts.machine").string();
    // Both runs finish before the loop starts; file and standard input must give the same JSON.
    for (const auto& run : {runTool({"machine", file}), runTool({"machine", "-"}, readFile(file))}) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, readFile(testData / "tools" / "two_charts.json"));
    }
}

// A chart alone in a machine has the tree `ast` gives it, but for the links
// and the root's id, which only linking sets.
TEST(MachineCommand, SameTreeAsAstButUnlinked)
{
    const std::string chart = readFile(testData / "parser" / "worked_example.chart");
    const auto machine = runTool({"machine", "-"}, "machine {\n" + chart + "}\n");
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const auto charts = nlohmann::json::parse(machine.out).at("charts");
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(linksSet(charts), 0);
    EXPECT_EQ(charts[0].at("root").at("id"), 2);

    auto linked = nlohmann::json::parse(runTool({"ast", "-"}, chart).out);
    // Without this check a tree from ast that had no links would pass, and the blanking below
    // would prove nothing.
    EXPECT_GT(linksSet(linked), 0);
    auto unlinked = charts[0];
    // The root's id is 2 in the machine and 0 from ast, so it is set to 0 before the trees are
    // compared.
    unlinked["root"]["id"] = 0;
    // Blank every link out of the ast tree and the two must agree.
    eachMember(linked, [](const auto& object, const std::string& key, auto& value) {
        if (isLink(object, key))
            value = nullptr;
    });
    EXPECT_EQ(unlinked, linked);
}

TEST(MachineCommand, RejectedTexts)
{
    const std::vector<std::string> args = {"machine", "-"};
    std::string tooDeep = "machine { chart";
    for (int i = 0; i < 300; ++i)
        tooDeep += "\n S {";
    // The third row gives two messages because a machine may hold no charts: once the chart fails
    // inside its empty body, the reader goes back and expects the closing brace where "chart"
    // stands.
    expectFailures(
        {
            {args, "", notParsed},
            {args, "chart A;", notParsed},
            {args, "machine { chart A { } }",
             "Error! Expecting <state> here: \" A { } }\"\nError! Expecting \"}\" here: \"chart A { } }\"\n" +
                 notParsed},
            {args, "machine { } /* open",
             "error: boost::spirit::qi::expectation_failure: boost::spirit::qi::expectation_failure\n"},
            {args, tooDeep,
             "error: TK::il::NestingTooDeep: state at line 258, column 2 is nested deeper than the limit of 256 "
             "states\n"},
        },
        1);
}

TEST(MachineCommand, UsageErrors)
{
    const std::string usage = "vktk-il: machine takes one FILE (or - for standard input)\n";
    const std::string missing = (testData / "no_such.machine").string();
    // Exit code 2 separates these from the rejected texts, which exit with 1.
    expectFailures({{{"machine"}, "", usage},
                    {{"machine", "-", "-"}, "", usage},
                    {{"machine", missing}, "", "vktk-il: cannot read " + missing + ": No such file or directory\n"}},
                   2);
}

} // namespace
