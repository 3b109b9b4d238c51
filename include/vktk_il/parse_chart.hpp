#pragma once

#include "vktk_il/export.hpp"

#include <cstddef>
#include <stdexcept>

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

} // namespace TK::il
