#pragma once

// The checked examples of the documents under docs/: fenced blocks whose info
// string says what they hold.
//
//   ```chart           a chart text that TK::il::parseChart accepts
//   ```chart-rejected  a chart text that TK::il::parseChart rejects
//   ```machine         a machine text that the machine reader accepts
//   ```stderr          right after one of those: exactly what the reader
//                      writes on standard error for it; without one it
//                      writes nothing there
//   ```console         a session with the tool: "$ vktk-il ARGS" lines, each
//                      followed by what the tool writes (standard error, then
//                      standard output); "$ echo $?" is followed by the exit
//                      code of the command before it. The argument
//                      example.chart stands for the last chart example
//                      above the session in the same document, and
//                      example.machine for the last machine example.
//
// An output that does not end with a line feed is shown with one. Other
// fenced blocks are not checked.

#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace doc_examples {

struct Block {
    std::string info;
    std::string text; // every line ended by a line feed
    std::size_t line; // of the opening fence, from 1
};

// The fenced blocks of a Markdown text, fenced with ``` at the start of a
// line. A fence left open is noted in `problems`.
inline std::vector<Block> fencedBlocks(const std::string& markdown, const std::string& name,
                                       std::vector<std::string>& problems)
{
    std::vector<Block> blocks;
    std::istringstream lines(markdown);
    std::string line;
    std::size_t number = 0;
    std::optional<Block> open;
    while (std::getline(lines, line)) {
        ++number;
        if (line.compare(0, 3, "```") != 0) {
            if (open)
                open->text += line + '\n';
            continue;
        }
        if (open) {
            blocks.push_back(std::move(*open));
            open.reset();
        } else {
            open = Block{line.substr(3), "", number};
        }
    }
    if (open)
        problems.push_back(name + ":" + std::to_string(open->line) + ": fence never closed");
    return blocks;
}

// Splits a command line as sh does, for the little the documents need: blanks
// between arguments, single quotes around one. Whatever else sh would treat
// specially is refused, so that every session can be pasted into a shell.
inline std::optional<std::vector<std::string>> splitCommand(const std::string& line)
{
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inArg)
                args.push_back(arg);
            arg.clear();
            inArg = false;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            arg += line.substr(i + 1, close - i - 1);
            inArg = true;
            i = close;
        } else if (std::string("\"\\$`|&;<>()[]{}*?~#!").find(c) != std::string::npos) {
            return std::nullopt;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(arg);
    return args;
}

struct Example {
    std::string where; // document:line
    std::string kind;  // chart, chart-rejected or machine
    std::string text;
    std::optional<std::string> diagnostics; // from a stderr block
};

struct Step {
    std::vector<std::string> args; // after "vktk-il"; empty for "echo $?"
    bool exitCode = false;         // "echo $?"
    std::string shown;
};

struct Session {
    std::string where;
    std::vector<Step> steps;
    // The last examples above the session, named as example.chart and
    // example.machine.
    std::optional<Example> chart;
    std::optional<Example> machine;
};

struct Document {
    std::vector<Example> examples;
    std::vector<Session> sessions;
    std::vector<std::string> problems;
};

// The steps of a console block; whatever does not fit the convention goes to
// `problems`.
inline std::vector<Step> sessionSteps(const Block& block, const Session& session, std::vector<std::string>& problems)
{
    std::vector<Step> steps;
    std::istringstream lines(block.text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 2, "$ ") != 0) {
            if (steps.empty()) {
                problems.push_back(session.where + ": output before the first command");
                return {};
            }
            steps.back().shown += line + '\n';
            continue;
        }
        const std::string command = line.substr(2);
        if (command == "echo $?") {
            if (steps.empty() || steps.back().exitCode)
                problems.push_back(session.where + ": \"echo $?\" without a command before it");
            steps.push_back(Step{{}, true, ""});
            continue;
        }
        const auto args = splitCommand(command);
        if (!args || args->empty() || args->front() != "vktk-il") {
            problems.push_back(session.where + ": not a vktk-il command: " + command);
            return {};
        }
        for (const std::string& arg : *args) {
            if ((arg == "example.chart" && !session.chart) || (arg == "example.machine" && !session.machine))
                problems.push_back(session.where + ": no " + arg + " example above the session");
        }
        steps.push_back(Step{std::vector<std::string>(args->begin() + 1, args->end()), false, ""});
    }
    if (steps.empty())
        problems.push_back(session.where + ": a session without commands");
    return steps;
}

inline Document readDocument(const std::string& name, const std::string& markdown)
{
    Document document;
    std::optional<Example> lastChart;
    std::optional<Example> lastMachine;
    bool lastBlockIsExample = false;
    for (const Block& block : fencedBlocks(markdown, name, document.problems)) {
        const std::string where = name + ":" + std::to_string(block.line);
        const bool isExample = block.info == "chart" || block.info == "chart-rejected" || block.info == "machine";
        if (isExample) {
            document.examples.push_back(Example{where, block.info, block.text, std::nullopt});
            (block.info == "machine" ? lastMachine : lastChart) = document.examples.back();
        } else if (block.info == "stderr") {
            if (lastBlockIsExample)
                document.examples.back().diagnostics = block.text;
            else
                document.problems.push_back(where + ": a stderr block not right after an example");
        } else if (block.info == "console") {
            Session session{where, {}, lastChart, lastMachine};
            session.steps = sessionSteps(block, session, document.problems);
            document.sessions.push_back(std::move(session));
        } else if (block.info.compare(0, 5, "chart") == 0 || block.info.compare(0, 7, "machine") == 0 ||
                   block.info.compare(0, 7, "console") == 0 || block.info.compare(0, 6, "stderr") == 0) {
            // A misspelt kind would silently go unchecked.
            document.problems.push_back(where + ": unknown block kind \"" + block.info + "\"");
        }
        lastBlockIsExample = isExample;
    }
    return document;
}

// gtest prints parameters with these.
inline void PrintTo(const Example& example, std::ostream* out)
{
    *out << example.kind << " at " << example.where;
}

inline void PrintTo(const Session& session, std::ostream* out)
{
    *out << "session at " << session.where;
}

} // namespace doc_examples
