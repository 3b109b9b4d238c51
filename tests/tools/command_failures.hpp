#pragma once

// Table-driven checks of the tool's failing runs.

#include "tools/tool_runner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace command_failures {

// What the tool writes when the reader gives no tree.
inline const std::string notParsed =
    "error: boost::bad_optional_access: Attempted to access the value of an uninitialized optional object.\n";

struct Failure {
    std::vector<std::string> args;
    std::string input; // standard input
    std::string err;
};

// Each run exits with exitCode, writes nothing to standard output and exactly
// `err` to standard error.
inline void expectFailures(const std::vector<Failure>& rows, int exitCode)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input.substr(0, 40) + " / " + row.err);
        const auto run = tool_runner::runTool(row.args, row.input);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

} // namespace command_failures
