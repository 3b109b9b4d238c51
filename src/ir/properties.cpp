#include "ir/properties.hpp"

#include "ast/child_filters.hpp"

#include <boost/lexical_cast.hpp>
#include <boost/variant/get.hpp>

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
