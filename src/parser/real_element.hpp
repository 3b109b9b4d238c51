#pragma once

#include <boost/spirit/home/qi/detail/assign_to.hpp>
#include <boost/spirit/home/qi/numeric/real.hpp>
#include <boost/spirit/home/qi/parser.hpp>
#include <boost/spirit/home/qi/skip_over.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/unused.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TK::il::parser::detail {

namespace qi = boost::spirit::qi;

// Where a real in decimal digits stops being one of T's finite values: a
// leading digit above 10^largest is beyond T's largest value, and one at
// 10^nearZero or below is less than half T's least subnormal, so zero is the
// nearest value.
template <typename T>
struct DecimalRange;

template <>
struct DecimalRange<double> {
    static constexpr int largest = 308;
    static constexpr int nearZero = -325;
};

template <>
struct DecimalRange<float> {
    static constexpr int largest = 38;
    static constexpr int nearZero = -47;
};

// A real written in digits, as far as it goes: an optional sign, digits with
// an optional dot (".5" and "5." but not "."), then an exponent wherever "e"
// or "E" is followed by digits, with or without a sign. The exponent takes
// all its digits, however many.
template <typename Iterator>
struct DecimalReal {
    // Past the sign and the zeros that lead the digits before the dot.
    Iterator significant;
    Iterator end;
    bool negative = false;
    bool zero = true;
    // The power of ten of the first digit that is not 0, exponent included.
    std::int64_t leadingPower = 0;
};

inline bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// False where the text holds no such number: no digit before or right after
// the dot. Words such as "inf" are not read here.
template <typename Iterator>
bool scanDecimalReal(Iterator first, const Iterator& last, DecimalReal<Iterator>& real)
{
    real.negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    real.significant = std::find_if(first, last, [](char c) { return c != '0'; });
    std::int64_t integerDigits = 0;
    std::int64_t leading = 0;
    for (; first != last && isDecimalDigit(*first); ++first, ++integerDigits)
        if (real.zero && *first != '0') {
            real.zero = false;
            leading = integerDigits;
        }
    std::int64_t power = real.zero ? 0 : integerDigits - 1 - leading;
    if (first != last && *first == '.') {
        ++first;
        if (integerDigits == 0 && (first == last || !isDecimalDigit(*first)))
            return false;
        for (std::int64_t place = 1; first != last && isDecimalDigit(*first); ++first, ++place)
            if (real.zero && *first != '0') {
                real.zero = false;
                power = -place;
            }
    } else if (integerDigits == 0) {
        return false;
    }
    std::int64_t exponent = 0;
    if (first != last && (*first == 'e' || *first == 'E')) {
        Iterator digits = first;
        ++digits;
        const bool negativeExponent = digits != last && *digits == '-';
        if (digits != last && (*digits == '+' || *digits == '-'))
            ++digits;
        if (digits != last && isDecimalDigit(*digits)) {
            // Held far beyond any power that matters, far within the range of
            // the sum below.
            constexpr std::int64_t bound = 1'000'000'000'000'000;
            for (first = digits; first != last && isDecimalDigit(*first); ++first)
                exponent = std::min(bound, exponent * 10 + (*first - '0'));
            exponent = negativeExponent ? -exponent : exponent;
        }
    }
    real.end = first;
    real.leadingPower = power + exponent;
    return true;
}

// Qi's real parser, but a number in digits is judged by what all of it is
// worth: one too large for T fails however it is written, where Qi would give
// infinity or stop before an exponent beyond the int range ("1e2147483648"
// as 1); one too small reads as zero, where Qi would fail ("1e-700") or err;
// zero is zero whatever its exponent. Qi reads every other number, up to its
// end and no further. A failure leaves the position after the skipped white
// space, so no other branch goes on from inside the number.
template <typename T>
struct RealElement : qi::primitive_parser<RealElement<T>> {
    template <typename Context, typename Iterator>
    struct attribute {
        using type = T;
    };

    template <typename Iterator, typename Context, typename Skipper, typename Attribute>
    bool parse(Iterator& first, const Iterator& last, Context& context, const Skipper& skipper, Attribute& attr) const
    {
        qi::skip_over(first, last, skipper);
        T value{};
        Iterator end = first;
        DecimalReal<Iterator> decimal;
        if (scanDecimalReal(first, last, decimal)) {
            if (!readDecimal(decimal, context, value))
                return false;
            end = decimal.end;
        } else if (!real.parse(end, last, context, qi::unused, value)) {
            return false;
        }
        boost::spirit::traits::assign_to(value, attr);
        first = end;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context& context) const
    {
        return real.what(context);
    }

    template <typename Iterator, typename Context>
    bool readDecimal(const DecimalReal<Iterator>& decimal, Context& context, T& value) const
    {
        using Range = DecimalRange<T>;
        if (decimal.zero || decimal.leadingPower <= Range::nearZero) {
            value = decimal.negative ? -T(0) : T(0);
            return true;
        }
        if (decimal.leadingPower > Range::largest)
            return false;
        // Qi counts leading zeros among the digits it keeps, and has room for
        // few: "0000000001" would be 0 in single precision.
        Iterator position = decimal.significant;
        if (!real.parse(position, decimal.end, context, qi::unused, value) || position != decimal.end ||
            std::isinf(value))
            return false;
        value = decimal.negative ? -value : value;
        return true;
    }

    qi::any_real_parser<T> real;
};

} // namespace TK::il::parser::detail
