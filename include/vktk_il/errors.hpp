#pragma once

// The exceptions of the library's own that reach callers, and the limit
// behind one of them.

#include "vktk_il/export.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace TK::il {

// The deepest nesting of states a chart text may hold, the root state counting
// as one. The reader recurses once per nested state; the limit keeps a hostile
// text from exhausting the stack.
inline constexpr std::size_t maxStateNesting = 256;

// Thrown by the chart and machine readers when a state lies deeper than
// maxStateNesting. Line and column (both from 1, columns in bytes) are where
// that state's text begins.
class VKTK_IL_API NestingTooDeep : public std::runtime_error {
public:
    NestingTooDeep(std::size_t line, std::size_t column);
    ~NestingTooDeep() override;

    std::size_t line() const noexcept { return line_; }
    std::size_t column() const noexcept { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

// Thrown by parseChart when the dotted name of a transition end resolves to
// no state or junction from the transition's state outward to the root.
class VKTK_IL_API UnresolvedTransitionEnd : public std::runtime_error {
public:
    explicit UnresolvedTransitionEnd(const std::string& message);
    ~UnresolvedTransitionEnd() override;
};

} // namespace TK::il
