/*
 * Feeds small charts to the ir command through standard input. An accepted chart must give a JSON
 * dump of its context, probed at a few keys; a rejected one must exit with 1, print nothing and
 * name the exception type in the error output.
 */
#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using tool_runner::runTool;

TEST(IrCommandTest, PrintsTheDumpOfTheContext)
{
    const auto run = runTool({"ir", "-"}, "chart Top { atomic A; }");
    // ASSERT stops before the parse, which would throw on the empty output of a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["class"], "Context");
    EXPECT_EQ(json["chart"]["topVirtualState"]["name"], "Top");
    EXPECT_EQ(json["chart"]["topVirtualState"]["containers"][0]["class"], "AtomicSubchart");
}

TEST(IrCommandTest, RejectedTextsNameTheExceptionType)
{
    struct Row {
        std::string text;
        std::string err;
    };
    // The rows fail at different stages: a chart body without a state, a property value that
    // cannot be converted, and a comment that is never closed. Just the first also reports where
    // the reader stopped.
    const std::vector<Row> rows = {
        {"chart Top { }", "Error! Expecting <state> here: \" Top { }\"\n"
                          "error: boost::bad_optional_access: Attempted to access the value of an uninitialized "
                          "optional object.\n"},
        {"chart A { properties { isKroBased: yes; } }",
         "error: boost::bad_lexical_cast: bad lexical cast: source type value could not be interpreted as "
         "target\n"},
        {"chart A; /* open", "error: boost::spirit::qi::expectation_failure: boost::spirit::qi::expectation_failure\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto run = runTool({"ir", "-"}, row.text);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

} // namespace
