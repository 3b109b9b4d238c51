#pragma once

// Value types that the IR builders take.

#include <cstdint>
#include <optional>

namespace TK::cdr {

// The chart's code generator; opaque to the IR.
class ChartCoder;

} // namespace TK::cdr

namespace TK::ir {

enum class ActionLanguage : std::int32_t {
    Classic = 0,
    Corvix = 1,
};

enum class DataType : std::int32_t {
    Unknown = 0,
    Boolean = 1,
    Enumerated = 2,
    UInt8 = 3,
    Int8 = 4,
    UInt16 = 5,
    Int16 = 6,
    UInt32 = 7,
    Int32 = 8,
    Single = 9,
    Double = 10,
    Int64 = 11,
    UInt64 = 12,
    Struct = 13,
};

enum class DataScope : std::int32_t {
    Unknown = 0,
    Local = 1,
    Input = 2,
    Output = 3,
    FunctionInput = 9,
    FunctionOutput = 10,
    Parameter = 11,
};

enum class MessageScope : std::int32_t {
    Unknown = 0,
    Local = 1,
    Input = 2,
    Output = 3,
};

enum class EventScope : std::int32_t {
    Unknown = 0,
    Local = 1,
    Input = 2,
    Output = 3,
};

enum class EventTrigger : std::int32_t {
    Unknown = 0,
    Either = 1,
    Rising = 2,
    Falling = 3,
    FunctionCall = 4,
};

// Levels of the chart's diagnostics; a value-initialised record holds zeros.
struct DiagnosticSettings {
    std::int32_t unreachableStates;
    std::int32_t unusedData;
    std::int32_t conflictingTransitions;
    std::int32_t undirectedEventBroadcasts;

    friend bool operator==(const DiagnosticSettings& a, const DiagnosticSettings& b) noexcept
    {
        return a.unreachableStates == b.unreachableStates && a.unusedData == b.unusedData &&
               a.conflictingTransitions == b.conflictingTransitions &&
               a.undirectedEventBroadcasts == b.undirectedEventBroadcasts;
    }
};

// A variable's user-defined bounds; either may be absent.
class DataBounds {
public:
    void setMin(double value) noexcept { min_ = value; }
    void setMax(double value) noexcept { max_ = value; }
    const std::optional<double>& getMin() const noexcept { return min_; }
    const std::optional<double>& getMax() const noexcept { return max_; }

private:
    std::optional<double> min_;
    std::optional<double> max_;
};

// Fixed-point properties of a variable's initial value.
struct FixPtProps {
    bool isSigned;
    std::uint32_t wordLength;
    double bias;
    double slope;
    std::int32_t exponent;
    std::int32_t reserved;
    bool isScaledDouble;
};

} // namespace TK::ir
