#pragma once

// The main of every benchmark program: the console report, and after it the
// figures the targets are judged by.
//   scaling   for a benchmark measured at two sizes ten times apart, how many
//             times longer the larger took, beside how many times larger its
//             text is (linear allows at most 1.1 times that)
//   ratio     each benchmark against the baseline benchmark of the same shape
//             and size, when the program names one
// Benchmarks are named "<operation>/<shape>" with the size as their argument,
// and set the counter "text_bytes". Medians are used where the run has them
// (--benchmark_repetitions), else the one measurement.
//
// Every parseChart keeps the numeric arrays of its charts' values until the
// library is unloaded, so the heap a benchmark finds depends on what ran
// before it in the same process; for figures that compare sizes, run one
// shape per process (--benchmark_filter).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace bench_report {

// The reporter the command line asks for, with the figures after its report.
class Reporter : public benchmark::BenchmarkReporter {
public:
    explicit Reporter(std::string baseline)
        : display_(benchmark::CreateDefaultDisplayReporter()), baseline_(std::move(baseline))
    {
    }

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        display_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string& name = run.run_name.function_name;
            const auto slash = name.find('/');
            Figure& figure = figures_[{name.substr(0, slash), name.substr(slash + 1), std::stoll(run.run_name.args)}];
            if (figure.median && !median)
                continue;
            figure.median = median;
            figure.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto bytes = run.counters.find("text_bytes");
            figure.bytes = bytes == run.counters.end() ? 0 : bytes->second.value;
        }
    }

    void Finalize() override
    {
        display_->Finalize();
        std::printf("\n");
        for (const auto& [key, large] : figures_) {
            const auto& [operation, shape, size] = key;
            const auto small = figures_.find({operation, shape, size / 10});
            if (size % 10 != 0 || small == figures_.end() || small->second.seconds <= 0 || small->second.bytes <= 0)
                continue;
            const double time = large.seconds / small->second.seconds;
            const double input = large.bytes / small->second.bytes;
            std::printf("scaling %s/%s %lld -> %lld: time x%.2f for text x%.2f (%s)\n", operation.c_str(),
                        shape.c_str(), static_cast<long long>(size / 10), static_cast<long long>(size), time, input,
                        time <= 1.1 * input ? "linear" : "NOT linear");
        }
        if (baseline_.empty())
            return;
        for (const auto& [key, figure] : figures_) {
            const auto& [operation, shape, size] = key;
            const auto base = figures_.find({baseline_, shape, size});
            if (operation == baseline_ || base == figures_.end() || base->second.seconds <= 0)
                continue;
            std::printf("ratio %s/%s %lld: %.2f times %s (%s)\n", operation.c_str(), shape.c_str(),
                        static_cast<long long>(size), figure.seconds / base->second.seconds, baseline_.c_str(),
                        figure.median ? "medians" : "single measurements");
        }
    }

private:
    struct Figure {
        double seconds = 0;
        double bytes = 0;
        bool median = false;
    };

    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::string baseline_;
    std::map<std::tuple<std::string, std::string, long long>, Figure> figures_;
};

// Runs the benchmarks the command line selects; `baseline` names the
// operation the others are compared with, if any.
inline int main(int argc, char** argv, const std::string& baseline = "")
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The seconds that f() takes, for State::SetIterationTime.
template <typename F>
double timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bytes and items per second for a benchmark that handled `bytes` of text
// and `items` items per iteration.
inline void setThroughput(benchmark::State& state, double bytes, double items)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(items));
    state.counters["text_bytes"] = bytes;
}

} // namespace bench_report
