#pragma once

// Runs the built command-line tool in a child process, with its standard
// input from a text and its output streams captured, or its standard streams
// led elsewhere.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tool_runner {

namespace fs = std::filesystem;

struct Run {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The scratch folder of the current test.
inline fs::path scratchDir()
{
    const fs::path dir = fs::path(::testing::TempDir()) / "vktk_il_tool_test" /
                         ::testing::UnitTest::GetInstance()->current_test_suite()->name() /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    return dir;
}

// Where a standard stream of the tool leads. `scratch` is the runner's own
// file: the input text for standard input, the captured text for the others.
struct Stream {
    enum Kind { scratch, file, closed };
    Kind kind = scratch;
    fs::path path; // of a file
};

inline Stream fileStream(fs::path path)
{
    return {Stream::file, std::move(path)};
}

inline const Stream closedStream{Stream::closed, {}};

struct Options {
    std::string input; // standard input, when it is the scratch file
    Stream in;
    Stream out;
    fs::path workingDir;     // empty: the test's own
    bool unprivileged = false; // when run as root, the tool runs as nobody
};

namespace detail {

// Between fork and exec: only calls that are safe there.
inline void leadTo(int fd, const Stream& stream, const std::string& scratch, int flags)
{
    if (stream.kind == Stream::closed) {
        ::close(fd);
        return;
    }
    const int opened = ::open(stream.kind == Stream::file ? stream.path.c_str() : scratch.c_str(), flags, 0600);
    if (opened < 0)
        ::_exit(127);
    if (opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

} // namespace detail

// Runs `vktk-il args...`; the scratch files live in scratchDir(). A tool that
// cannot be started exits with 127.
inline Run runTool(std::vector<std::string> args, const Options& options)
{
    const fs::path dir = scratchDir();
    const std::string inPath = (dir / "in").string();
    const std::string outPath = (dir / "out").string();
    const std::string errPath = (dir / "err").string();
    writeFile(inPath, options.input);
    writeFile(outPath, "");

    const std::string tool = VKTK_IL_TOOL;
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string workingDir = options.workingDir.string();
    const bool dropPrivileges = options.unprivileged && ::geteuid() == 0;
    const uid_t nobody = 65534;

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0)
            ::_exit(127);
        detail::leadTo(0, options.in, inPath, O_RDONLY);
        detail::leadTo(1, options.out, outPath, O_WRONLY | O_CREAT | O_TRUNC);
        detail::leadTo(2, Stream{}, errPath, O_WRONLY | O_CREAT | O_TRUNC);
        if (dropPrivileges && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(127);
        ::execve(tool.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    Run run;
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << tool;
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

inline Run runTool(std::vector<std::string> args, const std::string& input = "")
{
    Options options;
    options.input = input;
    return runTool(std::move(args), options);
}

} // namespace tool_runner
