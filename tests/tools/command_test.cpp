// What every command shares: reading its input.

#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tool_runner::closedStream;
using tool_runner::fileStream;
using tool_runner::Options;
using tool_runner::runTool;

const fs::path testData = VKTK_IL_TEST_DATA;

TEST(CommandInput, UnreadableInputsSayWhy)
{
    const fs::path locked = tool_runner::scratchDir() / "locked.chart";
    fs::remove(locked);
    tool_runner::writeFile(locked, "chart A;");
    fs::permissions(locked, fs::perms::none);
    const std::string missing = (testData / "no_such.chart").string();

    struct Row {
        std::string operand;
        Options options;
        std::string err;
    };
    Options stdinIsADirectory;
    stdinIsADirectory.in = fileStream(testData);
    Options stdinClosed;
    stdinClosed.in = closedStream;
    // Root reads any file; as nobody it cannot.
    Options unprivileged;
    unprivileged.unprivileged = true;
    const std::vector<Row> rows = {
        {missing, {}, "vktk-il: cannot read " + missing + ": No such file or directory\n"},
        {testData.string(), {}, "vktk-il: cannot read " + testData.string() + ": Is a directory\n"},
        {locked.string(), unprivileged, "vktk-il: cannot read " + locked.string() + ": Permission denied\n"},
        {"-", stdinIsADirectory, "vktk-il: cannot read standard input: Is a directory\n"},
        {"-", stdinClosed, "vktk-il: cannot read standard input: Bad file descriptor\n"},
    };
    const std::vector<std::vector<std::string>> commands = {{"ir"}, {"ast"}, {"machine"}, {"format"},
                                                            {"format", "--machine"}};
    for (const auto& row : rows) {
        for (auto args : commands) {
            SCOPED_TRACE(args.front() + " / " + row.err);
            args.push_back(row.operand);
            const auto run = runTool(args, row.options);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, row.err);
        }
    }
}

} // namespace
