#pragma once

#include "parser/value_node.hpp"

#include <qx/array.hpp>

#include <boost/variant/get.hpp>
#include <boost/variant/static_visitor.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace TK::il::parser {

// How a value becomes an array: keeping each element's type, or as double.
enum Typing : int {
    asDefined = 0,
    asDouble = 1,
};

using NumericArray = std::unique_ptr<qxArray_tag, matrix::detail::qxDestroy_deleter>;

namespace detail {

template <typename Element>
constexpr qxClassID classOf()
{
    if constexpr (std::is_same_v<Element, double>)
        return qxDOUBLE_CLASS;
    else if constexpr (std::is_same_v<Element, float>)
        return qxSINGLE_CLASS;
    else if constexpr (std::is_same_v<Element, std::int8_t>)
        return qxINT8_CLASS;
    else if constexpr (std::is_same_v<Element, std::uint8_t>)
        return qxUINT8_CLASS;
    else if constexpr (std::is_same_v<Element, std::int16_t>)
        return qxINT16_CLASS;
    else if constexpr (std::is_same_v<Element, std::uint16_t>)
        return qxUINT16_CLASS;
    else if constexpr (std::is_same_v<Element, std::int32_t>)
        return qxINT32_CLASS;
    else if constexpr (std::is_same_v<Element, std::uint32_t>)
        return qxUINT32_CLASS;
    else if constexpr (std::is_same_v<Element, std::int64_t>)
        return qxINT64_CLASS;
    else {
        static_assert(std::is_same_v<Element, std::uint64_t>, "not an element type");
        return qxUINT64_CLASS;
    }
}

// A real rows by columns array of the element's class; its elements are
// written as Element.
template <typename Element>
NumericArray createArray(std::uint64_t rows, std::uint64_t columns)
{
    const std::uint64_t dims[] = {rows, columns};
    return matrix::detail::do_create_numeric(dims, classOf<Element>(), qxREAL);
}

} // namespace detail

// Calls f(data, count) with the real data of an array as a pointer to its
// class's element type.
template <typename F>
decltype(auto) visitArrayData(const qxArray_tag* array, F&& f)
{
    const void* data = qxGetData(array);
    const std::size_t count = qxGetNumberOfElements(array);
    switch (qxGetClassID(array)) {
    case qxDOUBLE_CLASS:
        return f(static_cast<const double*>(data), count);
    case qxSINGLE_CLASS:
        return f(static_cast<const float*>(data), count);
    case qxINT8_CLASS:
        return f(static_cast<const std::int8_t*>(data), count);
    case qxUINT8_CLASS:
        return f(static_cast<const std::uint8_t*>(data), count);
    case qxINT16_CLASS:
        return f(static_cast<const std::int16_t*>(data), count);
    case qxUINT16_CLASS:
        return f(static_cast<const std::uint16_t*>(data), count);
    case qxINT32_CLASS:
        return f(static_cast<const std::int32_t*>(data), count);
    case qxUINT32_CLASS:
        return f(static_cast<const std::uint32_t*>(data), count);
    case qxINT64_CLASS:
        return f(static_cast<const std::int64_t*>(data), count);
    case qxUINT64_CLASS:
        return f(static_cast<const std::uint64_t*>(data), count);
    }
    throw std::invalid_argument("not a numeric class");
}

// Makes the array of a parsed value: 1 by 1 for a scalar, rows by the first
// row's length for a matrix, elements written row after row. A matrix with
// rows of different lengths gives null.
template <Typing typing>
class ValueVisitor : public boost::static_visitor<NumericArray> {
public:
    // One operation per element type; both alternatives of a type come here.
    template <typename T>
    NumericArray operator()(const ast::TypedValue<T>& value) const
    {
        using Element = std::conditional_t<typing == asDouble, double, T>;

        if (const T* scalar = boost::get<T>(&value)) {
            auto array = detail::createArray<Element>(1, 1);
            *static_cast<Element*>(qxGetData(array.get())) = static_cast<Element>(*scalar);
            return array;
        }

        const auto& rows = boost::get<std::vector<std::vector<T>>>(value);
        const std::size_t columns = rows.empty() ? 0 : rows.front().size();
        const auto isRagged = [columns](const std::vector<T>& row) { return row.size() != columns; };
        if (std::any_of(rows.begin(), rows.end(), isRagged))
            return nullptr;

        auto array = detail::createArray<Element>(rows.size(), columns);
        auto* out = static_cast<Element*>(qxGetData(array.get()));
        for (const auto& row : rows)
            out = std::transform(row.begin(), row.end(), out, [](T element) { return static_cast<Element>(element); });
        return array;
    }
};

// The array of a value text, or null when the text does not parse (after at
// most one diagnostic line on standard error). Text after the value is
// ignored. Any typing but asDouble counts as asDefined.
NumericArray parseValue(const std::string& text, Typing typing);

// The two halves of parseValue: the value of a text, or none when it does not
// parse (after at most one diagnostic line), and the array of a value.
std::optional<ast::ValueNode> readValue(const std::string& text);
NumericArray toArray(const ast::ValueNode& value, Typing typing);

} // namespace TK::il::parser
