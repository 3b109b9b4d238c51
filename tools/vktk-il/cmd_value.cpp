/*
 * Parses one value text from the command line and prints the array as a single line of JSON. The
 * line is put together by hand around the array's class and dimensions, and the JSON library
 * formats only the single numbers.
 */
#include "command.hpp"

#include "parser/parse_value.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <type_traits>

namespace vktk_tool {

namespace {

template <typename T>
std::string elementText(T element)
{
    // JSON has no infinities or NaN and the library would dump them as null, so they become quoted
    // words first. Integer types skip the test at compile time.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(element))
            return "\"nan\"";
        if (std::isinf(element))
            return element < 0 ? "\"-inf\"" : "\"inf\"";
    }
    return nlohmann::json(element).dump();
}

std::string dataText(const qxArray_tag* array)
{
    // The lambda is instantiated for each element type, so elementText sees the real type. A count
    // of 0 gives "[]".
    return TK::il::parser::visitArrayData(array, [](const auto* data, std::size_t count) {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i) {
            if (i != 0)
                text += ", ";
            text += elementText(data[i]);
        }
        return text + "]";
    });
}

int runValue(const Arguments& args)
{
    const bool asDouble = args.options.count("--as-double") != 0;
    if (args.operands.size() != 1)
        return usageError("value takes [--as-double] TEXT");
    const std::string& text = args.operands[0];

    return runReportingErrors([&] {
        const auto array =
            TK::il::parser::parseValue(text, asDouble ? TK::il::parser::asDouble : TK::il::parser::asDefined);
        // A null array is a result here, not an exception: standard output still gets a JSON
        // value.
        if (!array) {
            std::cout << "null\n";
            return exitRejected;
        }
        const std::uint64_t* dims = qxGetDimensions(array.get());
        std::cout << "{\"class\": " << qxGetClassID(array.get()) << ", \"rows\": " << dims[0]
                  << ", \"columns\": " << dims[1] << ", \"data\": " << dataText(array.get()) << "}\n";
        return exitOk;
    });
}

const bool registered = registerCommand({"value", "[--as-double] TEXT", {"--as-double"}, runValue});

} // namespace

} // namespace vktk_tool
