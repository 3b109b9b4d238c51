#include "ast/nodes.hpp"
#include "generator/generate.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace TK::il::ast;

PropertyHandle property(const std::string& name, const std::string& value)
{
    PropertyHandle handle;
    handle.get().name = name;
    handle.get().value = value;
    return handle;
}

PortHandle port(const std::string& name, PortNode::Kind kind)
{
    PortHandle handle;
    handle.get().path = {"Outer", name};
    handle.get().kind = kind;
    handle.get().label = "default";
    return handle;
}

// A state with a bit of everything: symbols with plain and quoted values, a
// junction block, labelled transitions (some needing escapes), properties,
// and leaf children.
StateHandle busyState(const std::string& name, int leaves)
{
    StateHandle handle;
    auto& node = handle.get();
    node.type = StateNode::exclusive;
    node.name = name;

    SymbolScopeHandle locals;
    locals.get().scope = SymbolScopeNode::locals;
    for (int i = 0; i < 4; ++i) {
        SymbolHandle symbol;
        symbol.get().kind = i % 2 ? SymbolNode::event : SymbolNode::data;
        symbol.get().name = "sym" + std::to_string(i);
        symbol.get().properties = {property("value", "[1 2; 3 4]"), property("min", "-1")};
        locals.get().symbols.push_back(symbol);
    }
    node.children.emplace_back(locals);
    node.children.emplace_back(PropertyList{property("description", "a busy state"), property("order", "3")});

    JunctionList junctions;
    for (int i = 0; i < 2; ++i) {
        JunctionHandle junction;
        junction.get().name = "J" + std::to_string(i);
        junctions.push_back(junction);
    }
    node.children.emplace_back(junctions);

    TransitionList transitions;
    for (int i = 0; i < 4; ++i) {
        TransitionHandle transition;
        transition.get().source = port("S" + std::to_string(i), PortNode::out);
        transition.get().destination = port("D" + std::to_string(i), PortNode::in);
        transition.get().label = i % 2 ? "ev[x > 1] / y = \"done\";" : "after(2, sec)";
        transition.get().properties = {property("executionOrder", std::to_string(i + 1))};
        transitions.push_back(transition);
    }
    node.children.emplace_back(transitions);

    for (int i = 0; i < leaves; ++i) {
        StateHandle leaf;
        leaf.get().type = StateNode::atomic;
        leaf.get().name = name + "_leaf" + std::to_string(i);
        node.children.emplace_back(leaf);
    }
    return handle;
}

// Three levels of nested bodies, each state busy, about 1 MB of text.
ChartHandle bigChart()
{
    ChartHandle chart;
    auto& root = chart.get().root.get();
    root.name = "Top";
    for (int i = 0; i < 96; ++i) {
        auto outer = busyState("Outer" + std::to_string(i), 2);
        for (int j = 0; j < 8; ++j) {
            auto middle = busyState("Middle" + std::to_string(j), 2);
            middle.get().children.emplace_back(busyState("Inner", 3));
            outer.get().children.emplace_back(middle);
        }
        root.children.emplace_back(outer);
    }
    return chart;
}

void generateChart(benchmark::State& state)
{
    const auto chart = bigChart();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = TK::il::generator::generateChartText(chart);
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(generateChart)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
