// The JSON dumps of the command-line tool on every generated shape, beside
// what its format subcommand does with the same text:
//   format    parseChartText, then generateChartText (the baseline)
//   ir        parseChart, then the IR dump: the ir subcommand
//   irDump    the IR dump alone, of a context built beforehand
//   ast       parseChartText and linkParents, then the tree dump: the ast subcommand
//   treeDump  the tree dump alone, of a tree read beforehand
// Every output goes to a stream that counts its bytes and keeps none. Bytes
// per second are of output, items are syntax-tree nodes, and the scaling is
// against the chart text. For ir, the peak of the heap during one call per
// byte of chart text.

#include "bench_report.hpp"
#include "generated_charts.hpp"
#include "heap_count.hpp"
#include "tree_json.hpp"

#include "ast/link_parents.hpp"
#include "ast/node_id.hpp"
#include "generator/generate.hpp"
#include "parser/parse_chart_text.hpp"
#include "vktk_il/parse_chart.hpp"

#include <tk/ir/dump.hpp>

#include <memory>
#include <ostream>
#include <streambuf>

namespace {

// Counts what is written and drops it.
class CountingBuffer : public std::streambuf {
public:
    std::streamsize count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize size) override
    {
        count += size;
        return size;
    }
    int_type overflow(int_type c) override
    {
        ++count;
        return traits_type::not_eof(c);
    }
};

// Times write(stream, text, prepared) once per iteration, with what
// prepare(text) made before the first, and reports its output.
template <typename Prepare, typename Write>
void measure(benchmark::State& state, bench_charts::Shape shape, Prepare prepare, Write write)
{
    const auto& chart = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0)));
    const auto prepared = prepare(chart.text);
    std::streamsize bytes = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        state.SetIterationTime(bench_report::timed([&] { write(out, chart.text, prepared); }));
        bytes = buffer.count;
    }
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(chart.nodes));
    state.counters["text_bytes"] = static_cast<double>(chart.text.size());
    state.counters["output_bytes"] = static_cast<double>(bytes);
}

struct Nothing {};

Nothing nothing(const std::string&)
{
    return {};
}

TK::il::ast::ChartHandle linkedTree(const std::string& text)
{
    TK::il::ast::newNodeId(true);
    TK::il::ast::ChartHandle tree = TK::il::parser::parseChartText(text).value();
    TK::il::ast::linkParents(tree);
    return tree;
}

// The context with the model that holds it.
struct Built {
    qm::zero::Model model = qm::zero::Model::create();
    TK::ir::Context context;
};

std::unique_ptr<Built> built(const std::string& text)
{
    auto made = std::make_unique<Built>();
    made->context = TK::il::parseChart(made->model, text);
    return made;
}

void format(benchmark::State& state, bench_charts::Shape shape)
{
    measure(state, shape, nothing, [](std::ostream& out, const std::string& text, Nothing) {
        TK::il::ast::newNodeId(true);
        out << TK::il::generator::generateChartText(TK::il::parser::parseChartText(text).value()).value();
    });
}

void irCommand(std::ostream& out, const std::string& text)
{
    const qm::zero::Model model = qm::zero::Model::create();
    TK::ir::writeJson(out, TK::il::parseChart(model, text));
    out << '\n';
}

void ir(benchmark::State& state, bench_charts::Shape shape)
{
    measure(state, shape, nothing, [](std::ostream& out, const std::string& text, Nothing) { irCommand(out, text); });
    const std::string& text = bench_charts::chartOf(shape, static_cast<std::size_t>(state.range(0))).text;
    CountingBuffer buffer;
    std::ostream out(&buffer);
    bench_heap::Heap::countDuring([&] { irCommand(out, text); });
    state.counters["peak_heap_per_text_byte"] =
        static_cast<double>(bench_heap::Heap::peak) / static_cast<double>(text.size());
}

void irDump(benchmark::State& state, bench_charts::Shape shape)
{
    measure(state, shape, built, [](std::ostream& out, const std::string&, const std::unique_ptr<Built>& ir) {
        TK::ir::writeJson(out, ir->context);
        out << '\n';
    });
}

void ast(benchmark::State& state, bench_charts::Shape shape)
{
    measure(state, shape, nothing, [](std::ostream& out, const std::string& text, Nothing) {
        vktk_tool::writeChartJson(out, linkedTree(text));
    });
}

void treeDump(benchmark::State& state, bench_charts::Shape shape)
{
    measure(state, shape, linkedTree, [](std::ostream& out, const std::string&, const TK::il::ast::ChartHandle& tree) {
        vktk_tool::writeChartJson(out, tree);
    });
}

} // namespace

int main(int argc, char** argv)
{
    bench_charts::registerOnShapes("format", format);
    bench_charts::registerOnShapes("ir", ir);
    bench_charts::registerOnShapes("irDump", irDump);
    bench_charts::registerOnShapes("ast", ast);
    bench_charts::registerOnShapes("treeDump", treeDump);
    return bench_report::main(argc, argv, "format");
}
