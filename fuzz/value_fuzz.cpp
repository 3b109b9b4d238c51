// The input as a value text through parseValue, under both typings. The two
// arrays must agree: same shape, and every element of the array as defined,
// converted to double, equal to the element of the array as double. A real
// scalar that the grammar reads must have been read whole.

#include "fuzz_support.hpp"
#include "parser/parse_value.hpp"
#include "parser/value_grammar.hpp"

#include <boost/spirit/home/qi/char/char_class.hpp>
#include <boost/spirit/home/qi/parse.hpp>
#include <boost/variant/get.hpp>

#include <cmath>
#include <cstring>
#include <string_view>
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

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename T>
bool isScalar(const TK::il::ast::ValueNode& node)
{
    const auto* value = boost::get<TK::il::ast::TypedValue<T>>(&node.value);
    return value != nullptr && value->which() == 0;
}

// Whether the grammar reads a real scalar from the text but leaves unread
// what would go on with it: a digit, or a dot or an exponent that the number
// has not had yet. Only a scalar can stop short unnoticed: in a matrix a ",",
// ";" or "]" must follow every element.
bool stopsShortOfItsNumber(const std::string& text)
{
    namespace qi = boost::spirit::qi;
    const TK::il::parser::ValueGrammar<std::string::const_iterator> grammar;
    TK::il::ast::ValueNode node;
    auto end = text.cbegin();
    if (!qi::phrase_parse(end, text.cend(), grammar, boost::spirit::ascii::space, qi::skip_flag::dont_postskip, node) ||
        !(isScalar<float>(node) || isScalar<double>(node)) || end == text.cend())
        return false;
    std::string_view number(text.data(), static_cast<std::size_t>(end - text.cbegin()));
    const auto skipBlanks = [&number] {
        while (!number.empty() && isBlank(number.front()))
            number.remove_prefix(1);
    };
    skipBlanks();
    for (const std::string_view keyword : {"single", "double"})
        if (number.substr(0, keyword.size()) == keyword)
            number.remove_prefix(keyword.size());
    skipBlanks();
    const std::size_t digits = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
    if (digits >= number.size() || !(isDigit(number[digits]) || number[digits] == '.'))
        return false; // "inf", "nan(...)"
    const bool dot = number.find('.') != std::string_view::npos;
    const bool exponent = number.find_first_of("eE") != std::string_view::npos;
    const std::string_view rest(&*end, static_cast<std::size_t>(text.cend() - end));
    if (isDigit(rest[0]))
        return true;
    if (rest[0] == '.')
        return !dot && !exponent;
    if (rest[0] != 'e' && rest[0] != 'E')
        return false;
    const std::size_t sign = rest.size() > 1 && (rest[1] == '+' || rest[1] == '-') ? 1 : 0;
    return !exponent && rest.size() > 1 + sign && isDigit(rest[1 + sign]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace TK::il::parser;
    const std::string text = fuzz_support::textOf(data, size);
    const NumericArray defined = parseValue(text, asDefined);
    const NumericArray doubles = parseValue(text, asDouble);
    if (stopsShortOfItsNumber(text))
        fuzz_support::finding("a real is read only up to part of its number");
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
