#pragma once

#include <tk/ir/types.hpp>

#include <string>

namespace TK::il {

// The data type a symbol's "type" text names: the longest type word that
// starts the text after leading ASCII white space, whatever follows it; 10
// (double) for an empty text, 0 when no word starts it.
TK::ir::DataType dataTypeOf(const std::string& typeText);

} // namespace TK::il
