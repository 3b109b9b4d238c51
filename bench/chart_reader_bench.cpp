// Reading chart texts of a few megabytes. The reader makes one pass, so the
// bytes per second should not depend on the size of the text.

#include "ast/node_id.hpp"
#include "parser/parse_chart_text.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// One controller: nested states, symbols with properties, junctions and
// labelled transitions, with comments in between.
std::string controller(std::size_t n)
{
    const std::string id = std::to_string(n);
    return "  // controller " + id + "\n"
           "  exclusive Controller" + id + " {\n"
           "    properties { description: \"controller number " + id + "\"; }\n"
           "    inputs { data speed" + id + " { type: double; min: 0; max: 250.5; number: 1; } "
           "event start" + id + " { trigger: rising; } }\n"
           "    locals { data counter { type: int32; value: -1; } data gains { value: \"[0.5 0.25]\"; } }\n"
           "    /* the running part */\n"
           "    exclusive Running {\n"
           "      atomic Slow;\n"
           "      parallel Fast { atomic Left; atomic Right; }\n"
           "      junctions { Fork; Merge { history: 0; } }\n"
           "      transitions {\n"
           "        :entry -> Slow \"{counter = 0;}\";\n"
           "        Slow -> @Fork \"[speed" + id + " > 80] {counter = counter + 1;}\";\n"
           "        @Fork -> Fast.Left:in \"[counter < 3]\" { executionOrder: 1; }\n"
           "        @Fork -> @Merge { executionOrder: 2; }\n"
           "        @Merge -> Slow \"after(2, sec)\";\n"
           "      }\n"
           "    }\n"
           "    atomic Stopped;\n"
           "    transitions {\n"
           "      :entry -> Stopped;\n"
           "      Stopped -> Running \"start" + id + " {counter = 0;}\";\n"
           "      Running:out:halt -> Stopped:exit \"[speed" + id + " == 0]\";\n"
           "    }\n"
           "  }\n";
}

std::string chartOfSize(std::size_t bytes)
{
    std::string text = "chart Plant {\n  properties { timeResolution: 0.01; }\n";
    for (std::size_t n = 0; text.size() < bytes; ++n)
        text += controller(n);
    return text + "}\n";
}

void parseChartText(benchmark::State& state)
{
    const std::string text = chartOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TK::il::ast::newNodeId(true);
        auto chart = TK::il::parser::parseChartText(text);
        if (!chart) {
            state.SkipWithError("the generated text does not parse");
            break;
        }
        benchmark::DoNotOptimize(chart);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}

BENCHMARK(parseChartText)
    ->Arg(1'000'000)
    ->Arg(2'000'000)
    ->Arg(10'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
