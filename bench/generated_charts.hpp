#pragma once

// The chart texts the benchmarks read, build and write, made from a fixed
// seed so that every run sees the same bytes:
//   realistic     about `size` bytes of units nested 3 to 6 deep: symbols with
//                 their properties, junctions, labelled transitions between
//                 siblings with junction, dotted and named-port ends
//   parallel      one parallel state with `size` children
//   transitions   one transition block with `size` transitions
//   labelledEnds  one container with `size` different labelled transition ends
//   deep          `size` chains of states nested to the limit
// Every end names a state or junction that exists, so each text builds.

#include "ast/node_id.hpp"
#include "ast/nodes.hpp"
#include "parser/parse_chart_text.hpp"
#include "vktk_il/errors.hpp"

#include <benchmark/benchmark.h>
#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/static_visitor.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace bench_charts {

enum class Shape { realistic, parallel, transitions, labelledEnds, deep };

inline const char* nameOf(Shape shape)
{
    switch (shape) {
    case Shape::realistic:
        return "realistic";
    case Shape::parallel:
        return "parallel";
    case Shape::transitions:
        return "transitions";
    case Shape::labelledEnds:
        return "labelledEnds";
    case Shape::deep:
        return "deep";
    }
    return "?";
}

// The sizes each shape is measured at, ten times apart; the second is the
// one the targets speak of.
inline std::pair<std::int64_t, std::int64_t> sizesOf(Shape shape)
{
    switch (shape) {
    case Shape::realistic:
        return {1'000'000, 10'000'000};
    case Shape::parallel:
    case Shape::transitions:
        return {10'000, 100'000};
    case Shape::labelledEnds:
        return {2'000, 20'000};
    case Shape::deep:
        return {1, 10};
    }
    return {0, 0};
}

inline constexpr Shape allShapes[] = {Shape::realistic, Shape::parallel, Shape::transitions, Shape::labelledEnds,
                                      Shape::deep};

// The syntax-tree nodes of a parsed chart: states, scopes, symbols,
// properties, junctions, transitions and their ends.
class NodeCount : public boost::static_visitor<std::size_t> {
public:
    static std::size_t of(const TK::il::ast::ChartHandle& chart) { return 1 + state(chart.get().root.get()); }

    std::size_t operator()(const TK::il::ast::SymbolScopeHandle& scope) const
    {
        std::size_t count = 1;
        for (const auto& symbol : scope.get().symbols)
            count += 1 + symbol.get().properties.size();
        return count;
    }
    std::size_t operator()(const TK::il::ast::StateHandle& child) const { return state(child.get()); }
    std::size_t operator()(const TK::il::ast::JunctionList& block) const
    {
        std::size_t count = 0;
        for (const auto& junction : block)
            count += 1 + junction.get().properties.size();
        return count;
    }
    std::size_t operator()(const TK::il::ast::TransitionList& block) const
    {
        std::size_t count = 0;
        for (const auto& transition : block)
            count += 3 + transition.get().properties.size();
        return count;
    }
    std::size_t operator()(const TK::il::ast::PropertyList& block) const { return block.size(); }
    std::size_t operator()(const TK::il::ast::PortList& block) const { return block.size(); }

private:
    static std::size_t state(const TK::il::ast::StateNode& node)
    {
        std::size_t count = 1;
        for (const auto& child : node.children)
            count += boost::apply_visitor(NodeCount(), child);
        return count;
    }
};

class RealisticChart {
public:
    static std::string ofSize(std::size_t bytes)
    {
        RealisticChart chart;
        chart.text_ = "// A plant of controllers.\nchart Plant {\n"
                      "  properties { description: \"generated plant\"; timeResolution: 0.01; }\n"
                      "  inputs { data load { type: double; min: 0; max: \"1e6\"; } event tick; }\n";
        // Units nested 3, 4, 5 and 6 deep with the root, in turn.
        for (std::size_t unit = 0; chart.text_.size() < bytes; ++unit)
            chart.state(1, 2 + unit % 4, "Unit" + std::to_string(unit), std::string(2, ' '));
        chart.text_ += "}\n";
        return std::move(chart.text_);
    }

private:
    unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    // A state `level` levels into its unit, whose leaves lie at `leafLevel`.
    void state(std::size_t level, std::size_t leafLevel, const std::string& name, const std::string& indent)
    {
        const std::string in = indent + "  ";
        const std::string n = std::to_string(below(1000));
        if (level == leafLevel) {
            if (below(4) == 0)
                text_ += indent + "atomic " + name + " { properties { description: \"leaf " + n + "\"; } }\n";
            else
                text_ += indent + "atomic " + name + ";\n";
            return;
        }
        static const char* const types[] = {"exclusive", "exclusive", "parallel", "exclusive", "box"};
        text_ += indent + types[below(5)] + " " + name + " {\n";
        text_ += in + "properties { description: \"state " + name + " " + n + "\"; actionLanguage: " +
                 std::to_string(below(2)) + "; }\n";
        if (level % 2 == 1)
            text_ += in + "// what the state reads and keeps\n";
        text_ += in + "inputs { data speed { type: double; min: 0; max: \"250.5\"; value: \"double 1.5\"; } "
                      "event start { trigger: rising; } }\n";
        text_ += in + "locals { data count { type: int32; value: \"int32 -1\"; } message note { type: uint8; } "
                      "data gains { value: \"[0.5, 0.25; 1, 2]\"; } }\n";
        const bool runHasChildren = level + 1 < leafLevel;
        for (const char* child : {"Idle", "Run", "Stop"})
            state(level + 1, leafLevel, child, in);
        text_ += in + "junctions { Fork; Merge { history: 1; } }\n";
        text_ += in + "/* between the children */\n";
        text_ += in + "transitions {\n";
        const std::string tin = in + "  ";
        text_ += tin + ":entry -> Idle;\n";
        text_ += tin + "Idle -> Run \"start [speed > " + n + "] {count = count + 1;}\";\n";
        text_ += tin + "Run -> @Fork \"[count < 3]\";\n";
        text_ += tin + "@Fork -> Stop { executionOrder: 1; }\n";
        text_ += tin + "@Fork -> @Merge { executionOrder: 2; }\n";
        text_ += tin + "@Merge -> Idle \"after(2, sec)\";\n";
        text_ += tin + "Stop:out:done -> Idle:in:resume \"stop\";\n";
        if (runHasChildren)
            text_ += tin + "Idle -> Run.Stop \"dive\";\n";
        text_ += in + "}\n";
        text_ += indent + "}\n";
    }

    std::mt19937 random_{20240611};
    std::string text_;
};

inline std::string textOf(Shape shape, std::size_t size)
{
    std::string text;
    switch (shape) {
    case Shape::realistic:
        return RealisticChart::ofSize(size);
    case Shape::parallel:
        text = "chart parallel Top {\n";
        for (std::size_t i = 0; i < size; ++i)
            text += "  atomic S" + std::to_string(i) + ";\n";
        return text + "}\n";
    case Shape::transitions:
        text = "chart Top {\n  atomic A;\n  atomic B;\n  transitions {\n";
        for (std::size_t i = 0; i < size; ++i)
            text += "    A -> B \"go [x > " + std::to_string(i) + "]\";\n";
        return text + "  }\n}\n";
    case Shape::labelledEnds:
        // Half the ends leave A, half come back to it.
        text = "chart Top {\n  atomic A;\n  transitions {\n";
        for (std::size_t i = 0; i < size / 2; ++i)
            text += "    A:out:o" + std::to_string(i) + " -> A:in:i" + std::to_string(i) + ";\n";
        return text + "  }\n}\n";
    case Shape::deep: {
        // The root, the nested states and the leaf make the limit.
        const std::size_t nested = TK::il::maxStateNesting - 2;
        text = "chart Top {\n";
        for (std::size_t chain = 0; chain < size; ++chain) {
            for (std::size_t i = 0; i < nested; ++i)
                text += " S {";
            text += " atomic L;" + std::string(nested, '}') + "\n";
        }
        return text + "}\n";
    }
    }
    return text;
}

struct Chart {
    std::string text;
    // Syntax-tree nodes, the items of the items per second.
    std::size_t nodes = 0;
};

// Made once per shape and size, and kept.
inline const Chart& chartOf(Shape shape, std::size_t size)
{
    static std::map<std::pair<Shape, std::size_t>, Chart> made;
    auto found = made.find({shape, size});
    if (found != made.end())
        return found->second;
    Chart chart;
    chart.text = textOf(shape, size);
    TK::il::ast::newNodeId(true);
    const auto parsed = TK::il::parser::parseChartText(chart.text);
    if (!parsed)
        throw std::logic_error(std::string("the generated ") + nameOf(shape) + " chart does not parse");
    chart.nodes = NodeCount::of(*parsed);
    return made.emplace(std::make_pair(shape, size), std::move(chart)).first->second;
}

// Registers "<operation>/<shape>" for every shape at both its sizes, each
// iteration timed by the benchmark itself (SetIterationTime). Untimed
// iterations come first: the large size is often timed in one iteration, and
// without them it would pay for growing the heap and faulting its pages in,
// which the small size, timed over many, pays only once.
template <typename Benchmark>
void registerOnShapes(const std::string& operation, Benchmark run)
{
    for (const Shape shape : allShapes) {
        const auto [small, large] = sizesOf(shape);
        benchmark::RegisterBenchmark((operation + "/" + nameOf(shape)).c_str(),
                                     [run, shape](benchmark::State& state) { run(state, shape); })
            ->Arg(small)
            ->Arg(large)
            ->UseManualTime()
            ->MinWarmUpTime(0.2)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench_charts
