#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The tool of the same build: <build>/tests/tools_tests -> <build>/tools/vktk-il/vktk-il.
fs::path toolPath()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "vktk-il" / "vktk-il";
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool with its output and error streams in files of a scratch folder.
class ValueCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "value_cli_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        ASSERT_TRUE(fs::exists(toolPath())) << toolPath();
    }

    void TearDown() override
    {
        if (!scratch_.empty())
            fs::remove_all(scratch_);
    }

    ToolRun run(std::vector<std::string> args) const
    {
        const std::string tool = toolPath().string();
        const std::string outPath = (scratch_ / "out").string();
        const std::string errPath = (scratch_ / "err").string();
        args.insert(args.begin(), {tool, "value"});
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);

        ToolRun result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << tool;
            return result;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = slurp(outPath);
        result.err = slurp(errPath);
        return result;
    }

private:
    fs::path scratch_;
};

TEST_F(ValueCliTest, PrintsTheArray)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"5"}, R"({"class": 6, "rows": 1, "columns": 1, "data": [5.0]})"},
        {{"-5"}, R"({"class": 6, "rows": 1, "columns": 1, "data": [-5.0]})"},
        {{"int32 [1, 2, 3; 4, 5, 6]"}, R"({"class": 12, "rows": 2, "columns": 3, "data": [1, 2, 3, 4, 5, 6]})"},
        {{"--as-double", "int32 [1, 2; 3, 4]"}, R"({"class": 6, "rows": 2, "columns": 2, "data": [1.0, 2.0, 3.0, 4.0]})"},
        {{"[inf, -inf; nan, 0.5]"}, R"({"class": 6, "rows": 2, "columns": 2, "data": ["inf", "-inf", "nan", 0.5]})"},
        {{"single -infinity"}, R"({"class": 7, "rows": 1, "columns": 1, "data": ["-inf"]})"},
        {{"boolean [true, false]"}, R"({"class": 9, "rows": 1, "columns": 2, "data": [1, 0]})"},
        {{"int8 -128"}, R"({"class": 8, "rows": 1, "columns": 1, "data": [-128]})"},
        {{"uint64 18446744073709551615"}, R"({"class": 15, "rows": 1, "columns": 1, "data": [18446744073709551615]})"},
        {{"int8 5 junk"}, R"({"class": 8, "rows": 1, "columns": 1, "data": [5]})"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.args.back();
        EXPECT_EQ(result.out, c.out + "\n") << c.args.back();
        EXPECT_EQ(result.err, "") << c.args.back();
    }
}

TEST_F(ValueCliTest, NoArrayPrintsNullAfterTheDiagnostic)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"x"}, ""},
        {{"int8 [1; 2, 3]"}, ""},
        {{"--as-double", "uint8 300"},
         "Cannot parse input.  Expecting <alternative><unsigned-integer><expect_operator>\"[\"<list><list>"
         "<unsigned-integer>\",\"\";\"\"]\" here: \"300\"\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args.back();
        EXPECT_EQ(result.out, "null\n") << c.args.back();
        EXPECT_EQ(result.err, c.err) << c.args.back();
    }
}

TEST_F(ValueCliTest, WrongArgumentsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {{}, {"--as-double"}, {"5", "6"}, {"5", "--as-double"}};
    for (const auto& args : cases) {
        const auto result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}

} // namespace
