#include "ir/properties.hpp"

#include "ast/child_filters.hpp"

#include <boost/lexical_cast.hpp>
#include <boost/variant/get.hpp>

#include <cstdint>
#include <locale>
#include <string_view>

namespace TK::il {

namespace {

const std::string& noProperty()
{
    static const std::string empty;
    return empty;
}

const std::string& noPropertyBlock()
{
    static const std::string empty;
    return empty;
}

// A plain decimal of at most 15 digits ("0", "-250.5", "007.25"), read without
// a stream: its digits make an integer below 2 to the 53rd and its fraction
// at most 15 places, both exact doubles, so their quotient is the correctly
// rounded value the stream reads too. Only where the global locale's decimal
// point is '.'; any other text is left to the stream.
bool readPlainDecimal(std::string_view text, double& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int places = 0;
    bool point = false;
    const std::size_t first = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            places += point ? 1 : 0;
        } else if (c == '.' && !point && i > first) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0 || (point && places == 0))
        return false;
    if (std::use_facet<std::numpunct<char>>(std::locale()).decimal_point() != '.')
        return false;
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = static_cast<double>(digits) / powersOfTen[places];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

const std::string& getProperty(const char* key, const ast::PropertyList& properties)
{
    // Most names differ from the key in length: measure the key once and
    // compare bytes only where the lengths agree.
    const std::string_view wanted(key);
    for (const auto& property : properties) {
        const ast::PropertyNode& node = property.get();
        if (node.name.size() == wanted.size() && wanted.compare(node.name) == 0)
            return node.value;
    }
    return noProperty();
}

const std::string& getStateProperty(const ir::StateAdapter<void>& state, const char* key)
{
    for (const ast::Child& child : state->children)
        if (ast::isPropertyBlock(child))
            return getProperty(key, boost::get<ast::PropertyList>(child));
    return noPropertyBlock();
}

bool isHistoryJunction(const ast::JunctionHandle& junction)
{
    return booleanOr(getProperty("history", junction.get().properties), false);
}

bool toBoolean(const std::string& text)
{
    return boost::lexical_cast<bool>(text);
}

std::uint32_t toUnsigned(const std::string& text)
{
    return boost::lexical_cast<std::uint32_t>(text);
}

std::int32_t toSigned(const std::string& text)
{
    return boost::lexical_cast<std::int32_t>(text);
}

double toDouble(const std::string& text)
{
    double value = 0.0;
    if (readPlainDecimal(text, value))
        return value;
    return boost::lexical_cast<double>(text);
}

bool booleanOr(const std::string& text, bool fallback)
{
    return text.empty() ? fallback : toBoolean(text);
}

std::uint32_t unsignedOr(const std::string& text, std::uint32_t fallback)
{
    return text.empty() ? fallback : toUnsigned(text);
}

std::int32_t signedOr(const std::string& text, std::int32_t fallback)
{
    return text.empty() ? fallback : toSigned(text);
}

double doubleOr(const std::string& text, double fallback)
{
    return text.empty() ? fallback : toDouble(text);
}

} // namespace TK::il
