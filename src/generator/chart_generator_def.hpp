#pragma once

#include "generator/chart_generator.hpp"

#include "ast/keywords.hpp"
#include "ast/tree_adapted.hpp"
#include "generator/inverse.hpp"
#include "generator/tentative.hpp"

#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/spirit/include/karma_alternative.hpp>
#include <boost/spirit/include/karma_char_.hpp>
#include <boost/spirit/include/karma_eps.hpp>
#include <boost/spirit/include/karma_kleene.hpp>
#include <boost/spirit/include/karma_list.hpp>
#include <boost/spirit/include/karma_optional.hpp>
#include <boost/spirit/include/karma_plus.hpp>
#include <boost/spirit/include/karma_sequence.hpp>
#include <boost/spirit/include/karma_string.hpp>

namespace TK::il::generator {

namespace detail {

// What the chart reader takes as an unquoted value: an optional minus sign,
// then one or more ASCII letters, digits, "_" or ".".
inline bool isPlainValue(const std::string& value)
{
    std::size_t i = !value.empty() && value[0] == '-' ? 1 : 0;
    if (i == value.size())
        return false;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.';
        if (!plain)
            return false;
    }
    return true;
}

// The reader gives "default" to every end written without a label.
inline bool isWrittenPortLabel(const std::string& label)
{
    return !label.empty() && label != "default";
}

} // namespace detail

template <typename OutputIterator>
ChartGenerator<OutputIterator>::ChartGenerator()
    : ChartGenerator::base_type(start)
    , scopeWords(inverse(ast::makeScopeKeywords()))
    , symbolKindWords(inverse(ast::makeSymbolKinds()))
    , stateTypeWords(inverse(ast::makeStateTypes()))
{
    namespace karma = boost::spirit::karma;
    namespace phx = boost::phoenix;
    using boost::spirit::standard::char_;
    using boost::spirit::standard::string;
    using karma::eps;
    using karma::lit;

    {
        ast::PortKindTable in;
        ast::addInPortKinds(in);
        inPortKindWords = inverse(in);
        ast::PortKindTable out;
        ast::addOutPortKinds(out);
        outPortKindWords = inverse(out);
    }

    start = lit("chart ") << state;

    // A body from which nothing is written leaves the state a leaf. A state is
    // tentative twice at every level, as a child and in its parent's body;
    // Karma's buffers would copy its text again at each level, tentative[]
    // does not. The other alternatives hold short texts and keep Karma's.
    state = stateTypeWords << ' ' << string << tentative[(lit(" {\n") << children << '}') | ';'] << '\n';

    // Each child is tried on its own; one whose rule fails (a port block, an
    // empty block) leaves no text.
    children = +tentative[symbolScope | junctions | transitions | properties | state];

    symbolScope = scopeWords << lit(" {\n") << *symbol << lit("}\n");
    symbol = symbolKindWords << ' ' << string << propertyBody << '\n';
    propertyBody = (lit(" {\n") << +property << '}') | ';';

    properties = lit("properties {\n") << +property << lit("}\n");
    property = string << ':' << value << lit(";\n");

    junctions = lit("junctions {\n") << +junction << lit("}\n");
    junction = string << propertyBody << '\n';

    transitions = lit("transitions {\n") << +transition << lit("}\n");
    transition = sourcePort << lit(" -> ") << destinationPort << label << propertyBody << '\n';
    label = (lit(" \"") << labelText << '"') | eps;
    labelText = +escaped;

    // The ":" stays when the kind has no word on its side; a port rule never
    // fails.
    sourcePort = -qualifiedName << ':' << -outPortKindWords << portLabel;
    destinationPort = -qualifiedName << ':' << -inPortKindWords << portLabel;
    portLabel = (eps(phx::bind(&detail::isWrittenPortLabel, karma::_val)) << ':' << string) | eps;
    qualifiedName = string % '.';

    // Inside double quotes the reader takes a backslash as an escape.
    escaped = ('\\' << char_("\"\\")) | char_;
    value = (eps(phx::bind(&detail::isPlainValue, karma::_val)) << string) | ('"' << valueText << '"');
    valueText = *escaped;
}

} // namespace TK::il::generator
