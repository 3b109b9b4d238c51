// parseValue on matrix texts of 1000 columns, at two row counts ten times
// apart: the value text to the numeric array.

#include "bench_report.hpp"

#include "parser/parse_value.hpp"

#include <string>

namespace {

// One benchmark case: keyword goes in front of the opening bracket and so carries its own trailing
// space, element is repeated in every cell, and typing is handed to parseValue.
struct MatrixText {
    const char* name;
    const char* keyword;
    const char* element;
    TK::il::parser::Typing typing;
};

constexpr MatrixText matrices[] = {
    {"double", "double ", "-12.375e-2", TK::il::parser::asDefined},
    {"untyped", "", "0.5", TK::il::parser::asDefined},
    {"int32AsDouble", "int32 ", "-123456", TK::il::parser::asDouble},
    {"uint8", "uint8 ", "255", TK::il::parser::asDefined},
};

constexpr int columns = 1000;

// Separators go before every row and element but the first, so none trails: the uint8 case begins
// "uint8 [255, 255" and puts "; " between rows.
std::string matrixText(const MatrixText& matrix, int rows)
{
    std::string text = std::string(matrix.keyword) + "[";
    for (int r = 0; r < rows; ++r) {
        if (r != 0)
            text += "; ";
        for (int c = 0; c < columns; ++c) {
            if (c != 0)
                text += ", ";
            text += matrix.element;
        }
    }
    return text + "]";
}

void readValue(benchmark::State& state, const MatrixText& matrix)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string text = matrixText(matrix, rows);
    for (auto _ : state) {
        // Declared outside the timed lambda, so releasing each parsed array at the end of the
        // iteration is not counted.
        TK::il::parser::NumericArray array;
        state.SetIterationTime(bench_report::timed([&] { array = TK::il::parser::parseValue(text, matrix.typing); }));
        if (!array) {
            state.SkipWithError("the matrix text does not parse");
            break;
        }
    }
    // The cast makes the product floating point; 100 rows give 100000 elements.
    bench_report::setThroughput(state, static_cast<double>(text.size()), static_cast<double>(rows) * columns);
}

} // namespace

int main(int argc, char** argv)
{
    // The lambda keeps a reference until the benchmarks run, which is valid because it binds to an
    // element of the static table.
    for (const MatrixText& matrix : matrices)
        benchmark::RegisterBenchmark((std::string("parseValue/") + matrix.name).c_str(),
                                     [&matrix](benchmark::State& state) { readValue(state, matrix); })
            ->Arg(100)
            ->Arg(1000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return bench_report::main(argc, argv);
}
