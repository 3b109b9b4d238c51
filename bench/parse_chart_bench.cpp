// TK::il::parseChart end to end on every generated shape: the text to the
// created context in a fresh model. Beside the time, the peak of the heap
// during one call, per byte of chart text, from the operator new of this
// program.

#include "bench_report.hpp"
#include "generated_charts.hpp"

#include "heap_count.hpp"

#include "vktk_il/parse_chart.hpp"

namespace {

void buildChart(benchmark::State& state, bench_charts::Shape shape)
{
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const qm::zero::Model model = qm::zero::Model::create();
        TK::ir::Context context;
        state.SetIterationTime(bench_report::timed([&] { context = TK::il::parseChart(model, chart.text); }));
        // The context and the model go outside the timing.
    }
    const double bytes = static_cast<double>(chart.text.size());
    bench_report::setThroughput(state, bytes, static_cast<double>(chart.nodes));

    // The text and everything else that lives already is not counted; the
    // returned context is.
    {
        const qm::zero::Model model = qm::zero::Model::create();
        TK::ir::Context context;
        bench_heap::Heap::countDuring([&] { context = TK::il::parseChart(model, chart.text); });
        state.counters["peak_heap_per_text_byte"] = static_cast<double>(bench_heap::Heap::peak) / bytes;
        state.counters["kept_heap_per_text_byte"] = static_cast<double>(bench_heap::Heap::live) / bytes;
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("parseChart", buildChart);
    return bench_report::main(argc, argv);
}
