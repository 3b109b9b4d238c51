/*
 * Runs the format command on charts and, with --machine, on machines. Accepted input is compared
 * with golden files and then fed back to show that formatting its own output changes nothing.
 * Failing runs go through the shared expectFailures table, with exit code 1 for texts that are
 * rejected or cannot be written and 2 for usage errors and unreadable files.
 */
#include "tools/command_failures.hpp"
#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>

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

// The golden files hold the text without the space written after it.
TEST(FormatCommand, WritesTheGeneratorsText)
{
    const struct {
        std::vector<std::string> args;
        fs::path golden;
    } rows[] = {
        {{"format", (testData / "parser" / "worked_example.chart").string()}, "worked_example.formatted"},
        {{"format", "--machine", (testData / "tools" / "two_charts.machine").string()}, "two_charts.formatted"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.golden.string());
        const auto run = runTool(row.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, readFile(testData / "tools" / row.golden) + " ");
    }
}

// What format writes, format reads and writes again unchanged.
TEST(FormatCommand, OutputFormatsToItself)
{
    // The machine file is listed by hand; the loop below adds the example charts.
    std::vector<fs::path> files = {testData / "tools" / "two_charts.machine"};
    for (const auto& entry : fs::directory_iterator(fs::path(VKTK_IL_SOURCE_DIR) / "examples"))
        if (entry.path().extension() == ".chart")
            files.push_back(entry.path());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // Reading from standard input lets the same arguments serve both runs. For a machine the
        // option is inserted at index 1, giving {"format", "--machine", "-"}, since it has to come
        // before the file.
        std::vector<std::string> args = {"format", "-"};
        if (file.extension() == ".machine")
            args.insert(args.begin() + 1, "--machine");
        const auto once = runTool(args, readFile(file));
        // ASSERT ends the whole test at the first file that fails, because a second run on missing
        // output would say nothing.
        ASSERT_EQ(once.exitCode, 0) << once.err;
        // The first output goes in as it is, so the reader also has to accept the space after the
        // text.
        const auto twice = runTool(args, once.out);
        EXPECT_EQ(twice.exitCode, 0);
        EXPECT_EQ(twice.out, once.out);
    }
}

TEST(FormatCommand, RejectedTexts)
{
    const std::vector<std::string> chart = {"format", "-"};
    const std::vector<std::string> machine = {"format", "--machine", "-"};
    // The first two rows cross the modes: a machine is no chart and a chart is no machine, so
    // --machine must match the text.
    expectFailures(
        {
            {chart, "machine { chart A; }", notParsed},
            {machine, "chart A;", notParsed},
            {chart, "chart Top { exclusive A }",
             "Error! Expecting <state> here: \" Top { exclusive A }\"\n" + notParsed},
            {chart, "chart A; /* open",
             "error: boost::spirit::qi::expectation_failure: boost::spirit::qi::expectation_failure\n"},
            // Read, but there is nothing the generator can write.
            {machine, "machine { }", "vktk-il: a machine without charts cannot be written\n"},
        },
        1);
}

TEST(FormatCommand, UsageErrors)
{
    const std::string usage = "vktk-il: format takes [--machine] FILE (or - for standard input)\n";
    const std::string missing = (testData / "no_such.chart").string();
    // The third row has the right words in the wrong order: an option after the FILE counts as a
    // second operand.
    expectFailures({{{"format"}, "", usage},
                    {{"format", "--machine"}, "", usage},
                    {{"format", "-", "--machine"}, "", usage},
                    {{"format", "--machine", "-", "-"}, "", usage},
                    {{"format", missing}, "", "vktk-il: cannot read " + missing + ": No such file or directory\n"}},
                   2);
}

} // namespace
