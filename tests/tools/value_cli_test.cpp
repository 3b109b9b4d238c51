/*
 * Runs the built tool's value command in a child process for each table row and compares what
 * comes back. The three tests follow the three exit codes: 0 with a JSON array, 1 with null, and 2
 * with nothing on standard output. Output is compared exactly, except that a usage error only has
 * to say something on standard error.
 */
#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs `vktk-il value args...`.
tool_runner::Run run(std::vector<std::string> args)
{
    // runTool puts the tool's own path in front of this, so an empty list still runs `vktk-il
    // value`.
    args.insert(args.begin(), "value");
    return tool_runner::runTool(std::move(args));
}

TEST(ValueCliTest, PrintsTheArray)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Data keeps the order of the text, row by row. Doubles print as 5.0 and integers as 5;
    // 18446744073709551615 would lose digits on a way through double. Text after a complete value
    // is ignored, as in `int8 5 junk`.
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

TEST(ValueCliTest, NoArrayPrintsNullAfterTheDiagnostic)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The first two texts fail silently; 300 is above the 255 that uint8 holds and also leaves a
    // diagnostic.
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

TEST(ValueCliTest, WrongArgumentsAreUsageErrors)
{
    // In the last case the option follows an operand, so it counts as a second operand.
    const std::vector<std::vector<std::string>> cases = {{}, {"--as-double"}, {"5", "6"}, {"5", "--as-double"}};
    for (const auto& args : cases) {
        const auto result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}

} // namespace
