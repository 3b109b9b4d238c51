#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vktk_tool {

// Exit codes of the tool.
inline constexpr int exitOk = 0;
inline constexpr int exitRejected = 1; // the library rejected the input
inline constexpr int exitUsage = 2;    // bad arguments, an unreadable file or unwritable output

struct Command {
    std::string name;
    std::string usage; // arguments after the command name, for the usage text
    std::function<int(const std::vector<std::string>& args)> run;
};

const std::map<std::string, Command>& registeredCommands();

// Called from a namespace-scope initialiser in each cmd_*.cpp.
bool registerCommand(Command command);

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
