// What every command shares: reading its input, writing its output, --help
// and the end of the options.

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
using tool_runner::Stream;

const fs::path testData = VKTK_IL_TEST_DATA;
// This and machine are built from testData, which must stay above them: globals in one source file
// are initialized in the order of their definitions.
const std::string chart = (testData / "parser" / "worked_example.chart").string();
const std::string machine = (testData / "tools" / "two_charts.machine").string();

// One way of losing standard output, with the system's error text that the tool must repeat.
struct LostOutput {
    Stream out;
    std::string reason;
};

// On Linux /dev/full opens normally but fails each write as if the disk were full, while a closed
// descriptor makes the write itself invalid. The two give different reasons for the same exit
// code.
const std::vector<LostOutput> lostOutputs = {
    {fileStream("/dev/full"), "No space left on device"},
    {closedStream, "Bad file descriptor"},
};

// Redirects standard output alone; the other options keep their defaults, so the error text can
// still be read from run.err.
Options writingTo(const Stream& out, const std::string& input = "")
{
    Options options;
    options.input = input;
    options.out = out;
    return options;
}

// The outputs of ir and ast are larger than the stdio buffer, so that their
// first failed write comes before the end; the others fail at the last flush.
TEST(CommandOutput, UnwritableOutputIsAFailure)
{
    const std::vector<std::vector<std::string>> commands = {
        {"ir", chart},  {"ast", chart}, {"machine", machine}, {"format", chart}, {"format", "--machine", machine},
        {"value", "5"}, {"--help"},     {"ir", "--help"},
    };
    for (const auto& lost : lostOutputs) {
        for (const auto& args : commands) {
            // Front and back tell the rows apart without printing whole argument lists; for the
            // lone "--help" they are the same word.
            SCOPED_TRACE(args.front() + " " + args.back() + " / " + lost.reason);
            const auto run = runTool(args, writingTo(lost.out));
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, "vktk-il: cannot write output: " + lost.reason + "\n");
        }
    }
}

// Output that is lost outweighs a rejection; where nothing was to be written,
// nothing is lost.
TEST(CommandOutput, AFailedCommandReportsLostOutputToo)
{
    const std::string noSpace = "vktk-il: cannot write output: No space left on device\n";
    // The first two rows exit with 2 because value has output to lose even for a text it rejects,
    // and that loss outranks the rejection's 1. A parse message comes before the loss message, as
    // with "uint8 300". The ir rejection keeps its 1 because it writes nothing to standard output.
    // Without arguments the usage goes to standard error, so /dev/full does not matter there,
    // unlike with --help.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string err;
    } rows[] = {
        {{"value", "x"}, "", 2, noSpace},
        {{"value", "--as-double", "uint8 300"},
         "",
         2,
         "Cannot parse input.  Expecting <alternative><unsigned-integer><expect_operator>\"[\"<list><list>"
         "<unsigned-integer>\",\"\";\"\"]\" here: \"300\"\n" +
             noSpace},
        {{"ir", "-"},
         "chart Top { }",
         1,
         "Error! Expecting <state> here: \" Top { }\"\n"
         "error: boost::bad_optional_access: Attempted to access the value of an uninitialized optional object.\n"},
        {{"ast"}, "", 2, "vktk-il: ast takes one FILE (or - for standard input)\n"},
        {{}, "", 2,
         "usage:\n  vktk-il ast FILE\n  vktk-il format [--machine] FILE\n  vktk-il ir FILE\n  vktk-il machine FILE\n"
         "  vktk-il value [--as-double] TEXT\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        const auto run = runTool(row.args, writingTo(fileStream("/dev/full"), row.input));
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.err, row.err);
    }
}

TEST(CommandInput, UnreadableInputsSayWhy)
{
    const fs::path locked = tool_runner::scratchDir() / "locked.chart";
    // A file left by an earlier run has no permissions, and opening it for writing would fail for
    // an ordinary user. Removing it needs rights on the directory, not on the file.
    fs::remove(locked);
    tool_runner::writeFile(locked, "chart A;");
    // The permissions go last, after the content has been written.
    fs::permissions(locked, fs::perms::none);
    const std::string missing = (testData / "no_such.chart").string();

    // An operand together with the process setup under which reading it must fail.
    struct Row {
        std::string operand;
        Options options;
        std::string err;
    };
    Options stdinIsADirectory;
    // A directory can be opened for reading, so the failure appears when the tool reads from it.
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
    // These are the commands that read a FILE; value is left out because its operand is the text
    // itself.
    const std::vector<std::vector<std::string>> commands = {{"ir"}, {"ast"}, {"machine"}, {"format"},
                                                            {"format", "--machine"}};
    for (const auto& row : rows) {
        // The arguments are copied on purpose: push_back on the shared list would pile up operands
        // from row to row.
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

TEST(CommandHelp, PrintsTheCommandsUsage)
{
    // The last three rows show that the help option also wins when it comes last: the output is
    // the usage and nothing else, so the chart or value before it is not processed.
    const struct {
        std::vector<std::string> args;
        std::string usage;
    } rows[] = {
        {{"ast"}, "ast FILE"},
        {{"format"}, "format [--machine] FILE"},
        {{"ir"}, "ir FILE"},
        {{"machine"}, "machine FILE"},
        {{"value"}, "value [--as-double] TEXT"},
        // After an option or an operand.
        {{"format", "--machine"}, "format [--machine] FILE"},
        {{"ir", chart}, "ir FILE"},
        {{"value", "--as-double", "5"}, "value [--as-double] TEXT"},
    };
    for (const auto& row : rows) {
        for (const std::string help : {"--help", "-h"}) {
            SCOPED_TRACE(row.usage + " " + help);
            auto args = row.args;
            args.push_back(help);
            const auto run = runTool(args);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.out, "usage:\n  vktk-il " + row.usage + "\n");
            EXPECT_EQ(run.err, "");
        }
    }
}

// Files and value texts that look like options.
TEST(CommandOptions, DoubleDashEndsThem)
{
    const fs::path dir = tool_runner::scratchDir();
    tool_runner::writeFile(dir / "--help", "chart H;");
    // The chart names H, S and M differ so that the output shows which of the three files was
    // read.
    tool_runner::writeFile(dir / "-h", "chart S;");
    tool_runner::writeFile(dir / "--machine", "chart M;");
    Options inDir;
    // Running inside the scratch directory lets the bare names be given as operands; a full path
    // would not start with a dash and would test nothing.
    inDir.workingDir = dir;
    // After "--" even "--machine" is an operand, so "format -- --machine -" has two files and is a
    // usage error with exit code 2. "./--help" needs no "--" because it does not start with a
    // dash. For value, "-h" becomes a text that is rejected with "null" and exit code 1, and "-5"
    // is read as a number.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } rows[] = {
        {{"format", "--", "--help"}, 0, "chart exclusive H;\n "},
        {{"format", "./--help"}, 0, "chart exclusive H;\n "},
        {{"format", "--", "-h"}, 0, "chart exclusive S;\n "},
        {{"format", "--", "--machine"}, 0, "chart exclusive M;\n "},
        {{"format", "--", "--machine", "-"}, 2, ""},
        {{"value", "--", "-h"}, 1, "null\n"},
        {{"value", "--", "--as-double"}, 1, "null\n"},
        {{"value", "--as-double", "--", "-5"}, 0, R"({"class": 6, "rows": 1, "columns": 1, "data": [-5.0]})"
                                                  "\n"},
    };
    for (const auto& row : rows) {
        // The trace reads args[1], so each row needs at least two arguments.
        SCOPED_TRACE(row.args[1] + " " + row.args.back());
        const auto run = runTool(row.args, inDir);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.out, row.out);
    }
}

} // namespace
