// parseChartText on every generated shape: the text to the syntax tree.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "ast/node_id.hpp"
#include "parser/parse_chart_text.hpp"

namespace {

void readChart(benchmark::State& state, bench_charts::Shape shape)
{
    // The first request for a shape and size generates the text and parses it once to count its
    // nodes; that happens before the loop, so no iteration's time includes it.
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        boost::optional<TK::il::ast::ChartHandle> parsed;
        state.SetIterationTime(bench_report::timed([&] {
            TK::il::ast::newNodeId(true);
            parsed = TK::il::parser::parseChartText(chart.text);
        }));
        if (!parsed) {
            state.SkipWithError("the generated text does not parse");
            break;
        }
        // The tree goes outside the timing.
    }
    bench_report::setThroughput(state, static_cast<double>(chart.text.size()), static_cast<double>(chart.nodes));
}

} // namespace

int main(int argc, char** argv)
{
    // Registration has to come first, because bench_report::main runs the selected benchmarks
    // before it returns; with no baseline passed, it prints scaling lines but no ratios.
    bench_charts::registerOnShapes("parseChartText", readChart);
    return bench_report::main(argc, argv);
}
