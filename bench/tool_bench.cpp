// The command-line tool as a user runs it: one process for each timed run of
// `vktk-il format FILE` and `vktk-il ir FILE` on every generated shape, with
// standard output going to /dev/null. Unlike the in-process benchmarks, each
// run starts on a fresh heap and maps every page it uses, as a real run does.
// The time is from the start of the process to its end; a run that does not
// exit with 0 ends the benchmark with an error.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The chart's text in a file of its own, removed when the benchmark ends.
class ChartFile {
public:
    explicit ChartFile(const std::string& text)
    {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/vktk-il-bench-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0)
            throw std::runtime_error("cannot make a chart file: " + std::string(std::strerror(errno)));
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) {
                ::close(fd);
                ::unlink(path_.c_str());
                throw std::runtime_error("cannot write a chart file");
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    ChartFile(const ChartFile&) = delete;
    ChartFile& operator=(const ChartFile&) = delete;
    ~ChartFile() { ::unlink(path_.c_str()); }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the tool on the file; its exit status, or -1 when it did not exit.
int runTool(const char* command, const std::string& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string tool = VKTK_IL_TOOL;
    std::string name = command;
    std::string file = path;
    char* argv[] = {tool.data(), name.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void tool(benchmark::State& state, bench_charts::Shape shape, const char* command)
{
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    const ChartFile file(chart.text);
    for (auto _ : state) {
        int status = 0;
        state.SetIterationTime(bench_report::timed([&] { status = runTool(command, file.path()); }));
        if (status != 0) {
            state.SkipWithError((std::string("vktk-il ") + command + " did not exit with 0").c_str());
            break;
        }
    }
    bench_report::setThroughput(state, static_cast<double>(chart.text.size()), static_cast<double>(chart.nodes));
}

} // namespace

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("format", [](benchmark::State& state, bench_charts::Shape shape) {
        tool(state, shape, "format");
    });
    bench_charts::registerOnShapes("ir", [](benchmark::State& state, bench_charts::Shape shape) {
        tool(state, shape, "ir");
    });
    return bench_report::main(argc, argv, "format");
}
