// generateChartText on the tree of every generated shape: the syntax tree
// back to text.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "ast/node_id.hpp"
#include "generator/generate.hpp"
#include "parser/parse_chart_text.hpp"

namespace {

void writeChart(benchmark::State& state, bench_charts::Shape shape)
{
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    TK::il::ast::newNodeId(true);
    const auto tree = TK::il::parser::parseChartText(chart.text);
    if (!tree) {
        state.SkipWithError("the generated text does not parse");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        boost::optional<std::string> text;
        state.SetIterationTime(bench_report::timed([&] { text = TK::il::generator::generateChartText(*tree); }));
        if (!text) {
            state.SkipWithError("the tree cannot be written");
            break;
        }
        bytes = text->size();
    }
    bench_report::setThroughput(state, static_cast<double>(bytes), static_cast<double>(chart.nodes));
}

} // namespace

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("generateChartText", writeChart);
    return bench_report::main(argc, argv);
}
