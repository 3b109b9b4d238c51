#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vktk_tool {

// Exit codes of the tool.
inline constexpr int exitOk = 0;
inline constexpr int exitRejected = 1; // the library rejected the input
inline constexpr int exitUsage = 2;    // bad arguments, an unreadable file or unwritable output

// The arguments after the command name, as the command sees them: `--help`,
// `-h` and `--` are dealt with before it runs.
struct Arguments {
    std::set<std::string> options; // those of Command::options that were given
    std::vector<std::string> operands;
};

struct Command {
    // A command without options sees only its operands.
    Command(std::string name, std::string usage, std::function<int(const std::vector<std::string>& operands)> run);
    Command(std::string name, std::string usage, std::vector<std::string> options,
            std::function<int(const Arguments& args)> run);

    std::string name;
    std::string usage;                // arguments after the command name, for the usage text
    std::vector<std::string> options; // each taken before the first operand
    std::function<int(const Arguments& args)> run;
};

const std::map<std::string, Command>& registeredCommands();

// Called from a namespace-scope initialiser in each cmd_*.cpp.
bool registerCommand(Command command);

// Runs the command with the arguments after its name; `--help` or `-h` before
// any `--` prints its usage instead.
int runCommand(const Command& command, const std::vector<std::string>& args);

// "  vktk-il NAME USAGE", one line.
void printUsage(std::ostream& out, const Command& command);

// A usage error: one line on standard error, exit code 2.
int usageError(const std::string& message);

// Reads FILE, or standard input for "-", as bytes. On failure prints one line
// with the reason and returns false.
bool readInput(const std::string& path, std::string& text);

// Runs body; an exception of a documented type becomes one line
// "error: <type>: <what()>" on standard error and exit code 1.
int runReportingErrors(const std::function<int()>& body);

// Runs body, which writes to std::cout or the C stdout, then flushes both.
// Output that could not be written becomes one line
// "vktk-il: cannot write output: <reason>" on standard error and exit code 2,
// whatever body returned.
int runCheckingOutput(const std::function<int()>& body);

} // namespace vktk_tool
