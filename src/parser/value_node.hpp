#pragma once

#include <boost/variant/variant.hpp>

#include <cstdint>
#include <vector>

namespace TK::il::ast {

// One value of element type T: a scalar (0) or a matrix as its rows (1). The
// rows are not necessarily equally long.
template <typename T>
using TypedValue = boost::variant<T, std::vector<std::vector<T>>>;

// A parsed value text. The parser stores a value at the later of the two
// alternatives of its element type: boolean and uint8 at 7, double and
// untyped at 11; 0 and 1 are never filled by it. Readers select by element
// type only.
struct ValueNode {
    using Value = boost::variant<TypedValue<std::uint8_t>,  // 0 boolean
                                 TypedValue<double>,        // 1 double
                                 TypedValue<float>,         // 2 single
                                 TypedValue<std::int8_t>,   // 3 int8
                                 TypedValue<std::int16_t>,  // 4 int16
                                 TypedValue<std::int32_t>,  // 5 int32
                                 TypedValue<std::int64_t>,  // 6 int64
                                 TypedValue<std::uint8_t>,  // 7 uint8
                                 TypedValue<std::uint16_t>, // 8 uint16
                                 TypedValue<std::uint32_t>, // 9 uint32
                                 TypedValue<std::uint64_t>, // 10 uint64
                                 TypedValue<double>>;       // 11 untyped

    Value value;
};

} // namespace TK::il::ast
