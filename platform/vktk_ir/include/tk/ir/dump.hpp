#pragma once

// The JSON dump of created IR elements.
//
// Every element is an object with "class" (its IR class) and "ref", then one
// key per field its builder set, in declaration order (bases first), keyed by
// the setter's name without doSet/doAdd and with its first letter
// lower-cased; child builders' elements nest at their field. Then come the
// links set after the creation, as refs ("entryPort", "srcPort",
// "uniqueInitParam", ...), "chartLink" for every Object, "outTransitions" for
// every out port, "objectMap" for the chart.
//
// Refs: a port by its place ("#4.in[0]", "#4.during", "#9.out"), a variable
// as "SYMBOL.variable", the context's box and chart as "box" and "chart", any
// other object with a zkId as "#N", an element without either as
// "OWNER.field[i]", and an ownerless one by its class ("context").
//
// Values: texts in UTF-8, non-finite doubles as "inf", "-inf", "nan",
// enumerations as numbers, numeric arrays (read through the numeric-array
// library) as {"class", "rows", "columns", "data"}.
//
// The dump is written as it is made (tk/ir/json_writer.hpp); toJson reads
// its text back for callers that look into it.

#include <qm/zero/model.hpp>
#include <tk/ir/json_writer.hpp>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace TK::ir {

using Json = nlohmann::ordered_json;

// {"class", "rows", "columns", "data"} of an array whose elements, of the
// numeric-array class classId (6 double, 7 single, 8 int8, 9 uint8, 10 int16,
// 11 uint16, 12 int32, 13 uint32, 14 int64, 15 uint64), lie at data in
// storage order. An unknown class gives its number as "class" and no "data".
void writeNumericArray(JsonWriter& out, int classId, std::uint64_t rows, std::uint64_t columns, const void* data);
Json numericArrayJson(int classId, std::uint64_t rows, std::uint64_t columns, const void* data);

// The element and everything it owns, laid out as JsonWriter does with this
// indent; a null root is null. Nothing is written for a root that is no IR
// element (std::invalid_argument).
void writeJson(std::ostream& out, const qm::zero::ModelElement& root, int indent = 2);
std::string toJsonText(const qm::zero::ModelElement& root, int indent = 2);
Json toJson(const qm::zero::ModelElement& root);

} // namespace TK::ir
