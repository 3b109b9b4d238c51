#pragma once

#include "ast/nodes.hpp"
#include "ir/views.hpp"

#include <cstdint>
#include <string>

namespace TK::il {

// The value of the first property named `key` (compared byte for byte), or an
// empty text. An absent property and an empty value read the same.
const std::string& getProperty(const char* key, const ast::PropertyList& properties);

// The same over the state's first property block; later blocks are not seen.
const std::string& getStateProperty(const ir::StateAdapter<void>& state, const char* key);

// The junction property "history" as a boolean; false when empty.
bool isHistoryJunction(const ast::JunctionHandle& junction);

// Conversions of non-empty property texts. Each needs the whole text and
// throws boost::bad_lexical_cast for a text it rejects.
bool toBoolean(const std::string& text);        // [+-]0*[01], "-" only before a zero value
std::uint32_t toUnsigned(const std::string& text); // "-" negates modulo 2^32
std::int32_t toSigned(const std::string& text);
double toDouble(const std::string& text);        // also nan, inf, infinity in any case

// The conversion of a property text, or `fallback` when the text is empty.
bool booleanOr(const std::string& text, bool fallback);
std::uint32_t unsignedOr(const std::string& text, std::uint32_t fallback);
std::int32_t signedOr(const std::string& text, std::int32_t fallback);
double doubleOr(const std::string& text, double fallback);

} // namespace TK::il
