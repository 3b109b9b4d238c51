// The input as a value text through parseValue, under both typings. The two
// arrays must agree: same shape, and every element of the array as defined,
// converted to double, equal to the element of the array as double.

#include "fuzz_support.hpp"
#include "parser/parse_value.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using TK::il::parser::NumericArray;

std::vector<double> asDoubles(const NumericArray& array)
{
    return TK::il::parser::visitArrayData(array.get(), [](const auto* data, std::size_t count) {
        return std::vector<double>(data, data + count);
    });
}

bool sameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace TK::il::parser;
    const std::string text = fuzz_support::textOf(data, size);
    const NumericArray defined = parseValue(text, asDefined);
    const NumericArray doubles = parseValue(text, asDouble);
    if (!defined != !doubles)
        fuzz_support::finding("one typing gives an array and the other none");
    if (!defined)
        return 0;
    if (qxGetClassID(doubles.get()) != qxDOUBLE_CLASS)
        fuzz_support::finding("the array as double is not of the double class");
    const std::size_t dimensions = qxGetNumberOfDimensions(defined.get());
    if (dimensions != 2 || qxGetNumberOfDimensions(doubles.get()) != 2 ||
        std::memcmp(qxGetDimensions(defined.get()), qxGetDimensions(doubles.get()), 2 * sizeof(std::uint64_t)) != 0)
        fuzz_support::finding("the two typings give arrays of different shapes");
    const std::vector<double> a = asDoubles(defined);
    const std::vector<double> b = asDoubles(doubles);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameDouble(a[i], b[i]))
            fuzz_support::finding("element " + std::to_string(i) + " differs between the typings");
    return 0;
}
