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
    const auto skip = [&first, &last](auto&& wanted) {
        while (first != last && wanted(*first))
            ++first;
    };
    const auto isZero = [](char c) { return c == '0'; };
    real.negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    const Iterator integer = first;
    skip(isZero);
    real.significant = first;
    skip(isDecimalDigit);
    const bool integerDigits = first != integer;
    real.zero = first == real.significant;
    std::int64_t power = std::distance(real.significant, first) - 1;
    if (first != last && *first == '.') {
        ++first;
        const Iterator fraction = first;
        skip(isZero);
        const Iterator lead = first;
        skip(isDecimalDigit);
        if (!integerDigits && first == fraction)
            return false;
        if (real.zero && lead != first) {
            real.zero = false;
            power = -std::distance(fraction, lead) - 1;
        }
    } else if (!integerDigits) {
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

// Qi's real number policies, but an exponent is held within a billion either
// way: Qi adds the count of fraction (or excess) digits to it as an int, which
// would overflow for an exponent at the ends of the int range.
template <typename T>
struct RealPolicies : qi::real_policies<T> {
    template <typename Iterator>
    static bool parse_exp_n(Iterator& first, const Iterator& last, int& exponent)
    {
        if (!qi::real_policies<T>::parse_exp_n(first, last, exponent))
            return false;
        constexpr int bound = 1'000'000'000;
        exponent = std::clamp(exponent, -bound, bound);
        return true;
    }
};

// Qi's real parser, but a number in digits is judged by what all of it is
// worth: one too large for T fails however it is written, where Qi would give
// infinity or stop before an exponent beyond the int range ("1e2147483648"
// as 1); one too small reads as zero, where Qi would fail ("1e-700") or err;
// zero is zero whatever its exponent. Qi reads every other number, up to its
// end and no further, and numbers it reads soundly exactly as it reads them.
// A failure leaves the position after the skipped white space, so no other
// branch goes on from inside the number.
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
        if (!readPlain(end, last, context, value) && !readWhole(first, last, end, context, value))
            return false;
        boost::spirit::traits::assign_to(value, attr);
        first = end;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context& context) const
    {
        return real.what(context);
    }

    // Most numbers, read by Qi alone where it cannot go wrong: it stops short
    // only before an "e" (of an exponent beyond the int range), loses digits
    // only to zeros that lead them ("00.5"; hundreds after the dot, which also
    // trip an assertion of Qi's, so "0.05" is not taken either), and beyond
    // the range it fails or gives infinity. The others are read whole.
    template <typename Iterator, typename Context>
    bool readPlain(Iterator& first, const Iterator& last, Context& context, T& value) const
    {
        Iterator next = first;
        if (next != last && (*next == '+' || *next == '-'))
            ++next;
        const auto at = [&next, &last](char c) { return next != last && *next == c; };
        if (at('0') && ++next != last && isDecimalDigit(*next))
            return false;
        if (at('.') && ++next != last && *next == '0')
            return false;
        Iterator end = first;
        if (!real.parse(end, last, context, qi::unused, value) || !std::isfinite(value) ||
            (end != last && (*end == 'e' || *end == 'E')))
            return false;
        first = end;
        return true;
    }

    template <typename Iterator, typename Context>
    bool readWhole(const Iterator& first, const Iterator& last, Iterator& end, Context& context, T& value) const
    {
        DecimalReal<Iterator> decimal;
        if (!scanDecimalReal(first, last, decimal)) {
            end = first;
            return real.parse(end, last, context, qi::unused, value);
        }
        end = decimal.end;
        if (decimal.zero || decimal.leadingPower <= DecimalRange<T>::nearZero) {
            value = decimal.negative ? -T(0) : T(0);
            return true;
        }
        if (decimal.leadingPower > DecimalRange<T>::largest)
            return false;
        // Qi counts leading zeros among the digits it keeps, and has room for
        // few: "0000000001" would be 0 in single precision.
        Iterator position = decimal.significant;
        if (!real.parse(position, end, context, qi::unused, value) || position != end || std::isinf(value))
            return false;
        value = decimal.negative ? -value : value;
        return true;
    }

    qi::any_real_parser<T, RealPolicies<T>> real;
};

} // namespace TK::il::parser::detail
