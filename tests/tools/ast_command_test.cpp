/*
 * Runs the tool's ast command as a separate process and checks exit code, standard output and
 * standard error. Accepted charts, from a file or from standard input, are compared with a golden
 * JSON file or parsed and probed. Failures fall into two groups: a text the reader rejects exits
 * with 1, a usage error or unreadable file with 2, and both leave standard output empty.
 */
#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tool_runner::readFile;
using tool_runner::runTool;
using tool_runner::writeFile;

const fs::path testData = VKTK_IL_TEST_DATA;
// This is the last line of the error output when the reader gives no tree; a more specific
// "Expecting" message may come before it.
const std::string notParsed =
    "error: boost::bad_optional_access: Attempted to access the value of an uninitialized optional object.\n";

TEST(AstCommand, WorkedExample)
{
    const auto run = runTool({"ast", (testData / "parser" / "worked_example.chart").string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, readFile(testData / "tools" / "worked_example.json"));
}

TEST(AstCommand, StandardInput)
{
    const auto run = runTool({"ast", "-"}, readFile(testData / "parser" / "worked_example.chart"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, readFile(testData / "tools" / "worked_example.json"));
}

TEST(AstCommand, BundledExamples)
{
    // Counting the charts keeps the test from passing on a directory in which the loop finds
    // nothing to run.
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VKTK_IL_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".chart")
            continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        const auto run = runTool({"ast", entry.path().string()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        const auto tree = nlohmann::json::parse(run.out);
        EXPECT_EQ(tree.at("id"), 1);
        EXPECT_EQ(tree.at("root").at("id"), 0);
        EXPECT_FALSE(tree.at("root").at("children").empty());
    }
    EXPECT_GE(seen, 2);
}

TEST(AstCommand, RejectedTexts)
{
    std::string tooDeep = "chart";
    for (int i = 0; i < 300; ++i)
        tooDeep += "\n S {";
    const struct {
        std::string text;
        std::string err;
    } rows[] = {
        {"x chart A;", notParsed},
        {"", notParsed},
        {"chart Top {\n  exclusive A\n}\n", "Error! Expecting <state> here: \" Top {\n  exclusive A\n}\n\"\n" + notParsed},
        {"chart A; /* open",
         "error: boost::spirit::qi::expectation_failure: boost::spirit::qi::expectation_failure\n"},
        {tooDeep, "error: TK::il::NestingTooDeep: state at line 258, column 2 is nested deeper than the limit of "
                  "256 states\n"},
    };
    for (const auto& row : rows) {
        // The trace is cut to 40 characters because tooDeep has 1505. On the empty text substr(0,
        // 40) just gives an empty string.
        SCOPED_TRACE(row.text.substr(0, 40));
        const auto run = runTool({"ast", "-"}, row.text);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

TEST(AstCommand, UsageErrorsAndUnreadableFiles)
{
    const std::string chart = (testData / "parser" / "worked_example.chart").string();
    const std::string missing = (testData / "no_such.chart").string();
    // No operand and two operands get the same message, since ast wants exactly one. A directory
    // fails with a reason of its own, different from that of a missing file.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"ast"}, "vktk-il: ast takes one FILE (or - for standard input)\n"},
        {{"ast", chart, chart}, "vktk-il: ast takes one FILE (or - for standard input)\n"},
        {{"ast", missing}, "vktk-il: cannot read " + missing + ": No such file or directory\n"},
        {{"ast", testData.string()}, "vktk-il: cannot read " + testData.string() + ": Is a directory\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        const auto run = runTool(row.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

} // namespace
