// Every example of the documents under docs/ is read as the document says,
// every session with the tool prints what the document shows, and the
// bundled examples are read without a word on standard error.

#include "docs/doc_examples.hpp"
#include "parser/parse_support.hpp"
#include "tools/tool_runner.hpp"

#include "parser/parse_machine_text.hpp"
#include "vktk_il/parse_chart.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using doc_examples::Document;
using doc_examples::Example;
using doc_examples::Session;

// The macro must expand to the root of the source tree, since docs, examples and README.md are
// looked up below it.
const fs::path sourceDir = VKTK_IL_SOURCE_DIR;

std::vector<fs::path> documents()
{
    std::vector<fs::path> paths;
    // Subdirectories are not entered, and a missing docs directory throws instead of giving an
    // empty list.
    for (const auto& entry : fs::directory_iterator(sourceDir / "docs"))
        if (entry.path().extension() == ".md")
            paths.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reads the documents once, on the first call, and hands the same result to all callers. Problems
// are gathered rather than thrown, so one malformed block does not keep the other examples from
// being tested.
const Document& allDocuments()
{
    static const Document all = [] {
        Document merged;
        for (const fs::path& path : documents()) {
            // Only the file name goes in, so places read like "language.md:12".
            Document one = doc_examples::readDocument(path.filename().string(), tool_runner::readFile(path));
            merged.examples.insert(merged.examples.end(), one.examples.begin(), one.examples.end());
            merged.sessions.insert(merged.sessions.end(), one.sessions.begin(), one.sessions.end());
            merged.problems.insert(merged.problems.end(), one.problems.begin(), one.problems.end());
        }
        return merged;
    }();
    return all;
}

// "language.md:12" -> "language_md_12"
std::string testNameOf(const std::string& where)
{
    // gtest accepts only letters, digits and underscores in these names and wants them unique
    // within a suite. The line number keeps the blocks of one document apart.
    std::string name = where;
    // isalnum is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
    return name;
}

// --- the convention itself

TEST(DocExtraction, KindsAndSubjects)
{
    const Document doc = doc_examples::readDocument("t.md", "Text.\n"
                                                            "```chart\n"
                                                            "chart A;\n"
                                                            "```\n"
                                                            "```console\n"
                                                            "$ vktk-il ast example.chart\n"
                                                            "{\n"
                                                            "$ echo $?\n"
                                                            "0\n"
                                                            "$ vktk-il value 'int8 [1, 2]'\n"
                                                            "```\n"
                                                            "```cpp\n"
                                                            "int main() {}\n"
                                                            "```\n"
                                                            "```chart-rejected\n"
                                                            "chart\n"
                                                            "```\n"
                                                            "```stderr\n"
                                                            "Error!\n"
                                                            "```\n");
    EXPECT_THAT(doc.problems, testing::IsEmpty());
    ASSERT_EQ(doc.examples.size(), 2u);
    EXPECT_EQ(doc.examples[0].where, "t.md:2");
    EXPECT_EQ(doc.examples[0].text, "chart A;\n");
    EXPECT_FALSE(doc.examples[0].diagnostics);
    EXPECT_EQ(doc.examples[1].kind, "chart-rejected");
    EXPECT_EQ(doc.examples[1].diagnostics, "Error!\n");
    ASSERT_EQ(doc.sessions.size(), 1u);
    const Session& session = doc.sessions[0];
    // The session takes the last example above it. The chart-rejected block further down does not
    // replace it.
    ASSERT_TRUE(session.chart);
    EXPECT_EQ(session.chart->where, "t.md:2");
    EXPECT_FALSE(session.machine);
    ASSERT_EQ(session.steps.size(), 3u);
    EXPECT_EQ(session.steps[0].args, (std::vector<std::string>{"ast", "example.chart"}));
    EXPECT_EQ(session.steps[0].shown, "{\n");
    EXPECT_TRUE(session.steps[1].exitCode);
    EXPECT_EQ(session.steps[1].shown, "0\n");
    // The quotes make one argument of a text with a blank and brackets; unquoted, the brackets
    // would get the command refused.
    EXPECT_EQ(session.steps[2].args, (std::vector<std::string>{"value", "int8 [1, 2]"}));
}

TEST(DocExtraction, ProblemsAreNoted)
{
    const struct {
        const char* markdown;
        const char* problem;
    } rows[] = {
        {"```chart\nchart A;\n", "t.md:1: fence never closed"},
        {"```charts\nchart A;\n```\n", "t.md:1: unknown block kind \"charts\""},
        {"```console\n$ vktk-il ast example.chart\n```\n", "t.md:1: no example.chart example above the session"},
        {"```machine\nmachine { }\n```\n```console\n$ vktk-il ast example.chart\n```\n",
         "t.md:4: no example.chart example above the session"},
        {"```console\n{\n$ vktk-il --help\n```\n", "t.md:1: output before the first command"},
        {"```console\n$ vktk-il value \"int8 5\"\n```\n", "t.md:1: not a vktk-il command: vktk-il value \"int8 5\""},
        {"```console\n$ vktk-il value [1]\n```\n", "t.md:1: not a vktk-il command: vktk-il value [1]"},
        {"```console\n$ cat x\n```\n", "t.md:1: not a vktk-il command: cat x"},
        {"```console\n$ echo $?\n```\n", "t.md:1: \"echo $?\" without a command before it"},
        {"```console\n```\n", "t.md:1: a session without commands"},
        {"```chart\nchart A;\n```\n```cpp\n```\n```stderr\n```\n", "t.md:6: a stderr block not right after an example"},
        {"```stderr\n```\n", "t.md:1: a stderr block not right after an example"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.markdown);
        EXPECT_THAT(doc_examples::readDocument("t.md", row.markdown).problems, testing::Contains(row.problem));
    }
}

// --- the documents

TEST(Docs, FollowTheConvention)
{
    EXPECT_THAT(allDocuments().problems, testing::IsEmpty());
}

// Relative links of the documents and of the README lead to files that exist.
TEST(Docs, LinksLeadToFiles)
{
    std::vector<fs::path> pages = documents();
    pages.push_back(sourceDir / "README.md");
    // The first group is the target up to a "#", the second an optional anchor:
    // "(language.md#types)" gives "language.md". A link that is only an anchor does not match, as
    // the first group needs at least one character.
    const std::regex link(R"(\]\(([^)#\s]+)(#[^)\s]*)?\))");
    for (const fs::path& page : pages) {
        // The regex iterators point into this string, so it has to outlive the loop.
        const std::string text = tool_runner::readFile(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos)
                continue;
            // Targets are resolved against the directory of the page, so "../README.md" in a
            // document leads to the root of the source tree.
            EXPECT_TRUE(fs::exists(page.parent_path() / target)) << page.filename() << " links to " << target;
        }
    }
}

class DocExample : public testing::TestWithParam<Example> {};

TEST_P(DocExample, ReadsAsTheDocumentSays)
{
    const Example& example = GetParam();
    // Has to exist before the reader runs, because its text is compared with the stderr block at
    // the end.
    parse_support::CerrCapture diagnostics;
    if (example.kind == "machine") {
        // Machines have no rejected kind, so each machine example must parse.
        EXPECT_TRUE(TK::il::parser::parseMachineText(example.text)) << diagnostics.text();
    } else {
        // Created outside the try block, so that a failure here is not taken for a rejected chart.
        const qm::zero::Model model = qm::zero::Model::create();
        try {
            TK::il::parseChart(model, example.text);
            // Reached only if parseChart returned, so a chart-rejected example fails here with the
            // note "accepted".
            EXPECT_EQ(example.kind, "chart") << "accepted";
        } catch (const std::exception& e) {
            // An exception is how parseChart rejects a text; for a plain chart example its message
            // explains the failure.
            EXPECT_EQ(example.kind, "chart-rejected") << e.what() << "\n" << diagnostics.text();
        }
    }
    // A document that does not show a diagnostic promises that none is written.
    EXPECT_EQ(diagnostics.text(), example.diagnostics.value_or(""));
}

// gtest evaluates the list while it registers the tests, so the documents are read before the
// first test runs. A resulting name is Docs/DocExample.ReadsAsTheDocumentSays/language_md_12.
INSTANTIATE_TEST_SUITE_P(Docs, DocExample, testing::ValuesIn(allDocuments().examples),
                         [](const auto& info) { return testNameOf(info.param.where); });

std::vector<std::string> bundledExamples()
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(sourceDir / "examples"))
        if (entry.path().extension() == ".chart")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class BundledExample : public testing::TestWithParam<std::string> {};

// A value text that does not parse is no error, so a diagnostic is the only
// sign that a symbol lost its initial value or range.
TEST_P(BundledExample, ReadsWithoutDiagnostics)
{
    parse_support::CerrCapture diagnostics;
    const qm::zero::Model model = qm::zero::Model::create();
    // This expectation does not end the test, so diagnostics are compared even after an exception.
    EXPECT_NO_THROW(TK::il::parseChart(model, tool_runner::readFile(GetParam())));
    EXPECT_EQ(diagnostics.text(), "");
}

// Only the file name enters the test name; the full path would make it depend on where the source
// tree lies.
INSTANTIATE_TEST_SUITE_P(Examples, BundledExample, testing::ValuesIn(bundledExamples()),
                         [](const auto& info) { return testNameOf(fs::path(info.param).filename().string()); });

// What the tool wrote, as a session shows it.
std::string shown(const tool_runner::Run& run)
{
    // The two streams are captured apart, so standard error comes first whatever the order of
    // writing was.
    std::string text = run.err + run.out;
    // Empty output stays empty and so matches a command shown without output; "5" becomes "5\n",
    // as the lines of a block end with a line feed. The emptiness check also guards back().
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

class DocSession : public testing::TestWithParam<Session> {};

TEST_P(DocSession, PrintsWhatTheDocumentShows)
{
    const Session& session = GetParam();
    // Each session has its own directory, so sessions with different charts do not overwrite each
    // other's example.chart.
    const fs::path dir = fs::path(testing::TempDir()) / "vktk_il_docs" / testNameOf(session.where);
    fs::create_directories(dir);
    const std::string chartFile = (dir / "example.chart").string();
    const std::string machineFile = (dir / "example.machine").string();
    if (session.chart)
        tool_runner::writeFile(chartFile, session.chart->text);
    if (session.machine)
        tool_runner::writeFile(machineFile, session.machine->text);
    // Stands for "nothing has run yet"; the first command replaces it.
    int exitCode = -1;
    for (const auto& step : session.steps) {
        if (step.exitCode) {
            // The shown text keeps its line feed, so exit code 0 is compared as "0\n".
            EXPECT_EQ(std::to_string(exitCode) + "\n", step.shown) << "exit code";
            continue;
        }
        // Works on a copy, so the failure message below still prints the arguments as the document
        // has them, not the temporary paths.
        std::vector<std::string> args = step.args;
        for (std::string& arg : args) {
            // Only an argument that is exactly this name is replaced, not one that merely contains
            // it.
            if (arg == "example.chart")
                arg = chartFile;
            else if (arg == "example.machine")
                arg = machineFile;
        }
        const auto run = tool_runner::runTool(args);
        // Kept for an "echo $?" step that may follow.
        exitCode = run.exitCode;
        // A mismatch does not stop the session, so later steps still run and report their own
        // differences.
        EXPECT_EQ(shown(run), step.shown) << "vktk-il " << testing::PrintToString(step.args);
    }
}

// One console block makes one test, because its steps build on each other through the exit code.
INSTANTIATE_TEST_SUITE_P(Docs, DocSession, testing::ValuesIn(allDocuments().sessions),
                         [](const auto& info) { return testNameOf(info.param.where); });

} // namespace
