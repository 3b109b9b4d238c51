// generateChartText on the tree of every generated shape: the syntax tree
// back to text. Beside them, the same leaf states written from just below the
// root and from below 254 nested states, so that the ratio shows what the
// nesting costs.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "ast/node_id.hpp"
#include "generator/generate.hpp"
#include "parser/parse_chart_text.hpp"
#include "vktk_il/errors.hpp"

#include <map>
#include <stdexcept>
#include <utility>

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

// `leaves` leaf states below `nested` states below the root, parsed once and kept.
const TK::il::ast::ChartHandle& leavesBelow(std::size_t nested, std::size_t leaves)
{
    static std::map<std::pair<std::size_t, std::size_t>, TK::il::ast::ChartHandle> made;
    const auto found = made.find({nested, leaves});
    if (found != made.end())
        return found->second;
    std::string text = "chart Top {\n";
    for (std::size_t i = 0; i < nested; ++i)
        text += "S {\n";
    for (std::size_t i = 0; i < leaves; ++i)
        text += "atomic L" + std::to_string(i) + ";\n";
    text += std::string(nested + 1, '}') + "\n";
    TK::il::ast::newNodeId(true);
    const auto tree = TK::il::parser::parseChartText(text);
    if (!tree)
        throw std::logic_error("the nested leaves do not parse");
    return made.emplace(std::make_pair(nested, leaves), *tree).first->second;
}

void writeLeaves(benchmark::State& state, std::size_t nested)
{
    const std::size_t leaves = static_cast<std::size_t>(state.range(0));
    const auto& tree = leavesBelow(nested, leaves);
    std::size_t bytes = 0;
    for (auto _ : state) {
        boost::optional<std::string> text;
        state.SetIterationTime(bench_report::timed([&] { text = TK::il::generator::generateChartText(tree); }));
        bytes = text ? text->size() : 0;
    }
    bench_report::setThroughput(state, static_cast<double>(bytes), static_cast<double>(leaves + nested + 2));
}

// The root, the nested states and the leaves make the nesting limit.
constexpr std::size_t deepest = TK::il::maxStateNesting - 2;

} // namespace

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("generateChartText", writeChart);
    const std::pair<const char*, std::size_t> nestings[] = {{"leavesBelowRoot/leaves", 0},
                                                            {"leavesBelow254States/leaves", deepest}};
    for (const auto& [name, nested] : nestings)
        benchmark::RegisterBenchmark(name, [nested = nested](benchmark::State& state) { writeLeaves(state, nested); })
            ->Arg(20'000)
            ->Arg(200'000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return bench_report::main(argc, argv, "leavesBelowRoot");
}
