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

struct Run {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string quoted(const std::string& word)
{
    return "'" + word + "'";
}

// Runs the built tool with `args`, standard input read from `input`.
Run runTool(const std::vector<std::string>& args, const std::string& input = "")
{
    // One folder per test: ctest runs the tests side by side.
    const fs::path dir = fs::path(::testing::TempDir()) / "vktk_il_tool_test" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    writeFile(dir / "in", input);
    std::string command = quoted(VKTK_IL_TOOL);
    for (const auto& arg : args)
        command += " " + quoted(arg);
    command += " < " + quoted((dir / "in").string()) + " > " + quoted((dir / "out").string()) + " 2> " +
               quoted((dir / "err").string());
    const int status = std::system(command.c_str());
    Run run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(dir / "out");
    run.err = readFile(dir / "err");
    return run;
}

const fs::path testData = VKTK_IL_TEST_DATA;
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
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"ast"}, "vktk-il: ast takes one FILE (or - for standard input)\n"},
        {{"ast", chart, chart}, "vktk-il: ast takes one FILE (or - for standard input)\n"},
        {{"ast", missing}, "vktk-il: cannot read " + missing + "\n"},
        {{"ast", testData.string()}, "vktk-il: cannot read " + testData.string() + "\n"},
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
