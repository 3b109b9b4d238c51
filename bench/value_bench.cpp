#include "parser/parse_value.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// A rows by columns matrix text with elements of a few digits each.
std::string matrixText(const std::string& keyword, int rows, int columns, const char* element)
{
    std::string text = keyword + " [";
    for (int r = 0; r < rows; ++r) {
        if (r != 0)
            text += "; ";
        for (int c = 0; c < columns; ++c) {
            if (c != 0)
                text += ", ";
            text += element;
        }
    }
    return text + "]";
}

void parseMatrix(benchmark::State& state, const std::string& text, TK::il::parser::Typing typing)
{
    for (auto _ : state) {
        auto array = TK::il::parser::parseValue(text, typing);
        benchmark::DoNotOptimize(array.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void bmDoubleMatrix(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    parseMatrix(state, matrixText("double", size, size, "-12.375e-2"), TK::il::parser::asDefined);
}

void bmUntypedMatrix(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    parseMatrix(state, matrixText("", size, size, "0.5"), TK::il::parser::asDefined);
}

void bmInt32Matrix(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    parseMatrix(state, matrixText("int32", size, size, "-123456"), TK::il::parser::asDouble);
}

void bmUint8Matrix(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    parseMatrix(state, matrixText("uint8", size, size, "255"), TK::il::parser::asDefined);
}

BENCHMARK(bmDoubleMatrix)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(bmUntypedMatrix)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(bmInt32Matrix)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(bmUint8Matrix)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
