/*
 * Builds the exception for states nested past the limit, with the position in its text.
 */
#include "vktk_il/errors.hpp"

#include <string>

namespace TK::il {

namespace {

std::string nestingMessage(std::size_t line, std::size_t column)
{
    return "state at line " + std::to_string(line) + ", column " + std::to_string(column) +
           " is nested deeper than the limit of " + std::to_string(maxStateNesting) + " states";
}

} // namespace

// The base is built first, so the message uses the parameters, not the members.
NestingTooDeep::NestingTooDeep(std::size_t line, std::size_t column)
    : std::runtime_error(nestingMessage(line, column)), line_(line), column_(column)
{
}

NestingTooDeep::~NestingTooDeep() = default;

} // namespace TK::il
