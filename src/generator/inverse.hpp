#pragma once

// Turns a keyword table (word to value) into a value-to-word table for the
// generator. Included only by the generator's sources.

#include <boost/spirit/home/karma/string/symbols.hpp>
#include <boost/spirit/home/qi/string/symbols.hpp>

#include <string>

namespace TK::il::generator {

// Qi's for_each walks the ternary search tree lower subtree first, then the
// words that continue the current one, then the word ending here, then the
// higher subtree; so a word comes after every longer word it begins. A value
// keeps the first word visited for it: adding an existing key to the map
// leaves the entry alone.
template <typename Char, typename T, typename Lookup, typename Filter>
boost::spirit::karma::symbols<T, std::basic_string<Char>>
inverse(const boost::spirit::qi::symbols<Char, T, Lookup, Filter>& table)
{
    boost::spirit::karma::symbols<T, std::basic_string<Char>> words;
    table.for_each([&words](const std::basic_string<Char>& word, const T& value) { words.add(value, word); });
    return words;
}

} // namespace TK::il::generator
